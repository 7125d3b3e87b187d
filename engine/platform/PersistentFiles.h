// Making the files of the persistent data folder last. On the desktop a file is on disk once written and
// synced. A browser keeps the folder in memory, mounted over its persistent storage (IndexedDB) and read back
// from it before the program starts; every change is copied there by `Persist`, so a reload finds it.
// Depends on nothing.
#pragma once

namespace engine::platform {

// Called after a file has been replaced whole (an atomic write). In a browser it copies the folder's changes
// to the storage in one transaction, so the storage too holds the old file or the new one, never a mix; a
// copy asked for while one runs follows it. Returns at once.
void Persist();

}  // namespace engine::platform
