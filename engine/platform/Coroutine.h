// The C++20 coroutine library under one set of names, engine::coro: the standard <coroutine> where the
// standard library has it, the older <experimental/coroutine> of the web build's library otherwise (the
// compiler accepts either). Standard library only.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
