# The unit tests in the web build (included by tests/CMakeLists.txt under Emscripten), run under node.
#
# Under node the tests read the assets and write their temporary files in the machine's own folders
# (NODERAWFS), their exit status is the run's, and a silent stand-in for the browser's audio
# (support/web/NodeAudio.js) lets the mixer open and decode as it does in a page.
foreach(t engine-tests game-tests)
  target_link_options(${t} PRIVATE "SHELL:-s NODERAWFS=1" "SHELL:-s EXIT_RUNTIME=1"
                      "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/support/web/NodeAudio.js")
  set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/web/NodeAudio.js)
endforeach()

# What cannot work there, by gtest pattern, each group under the label web-excluded-<why>. Every test is
# still listed; the `web` test preset leaves out the labels that start with web-excluded
# (`ctest --test-dir build/web -L web-excluded-<why>` runs a group anyway, to see it fail).
set(web_excluded_engine
  # No window and no OpenGL context under node; the browser test draws the game instead.
  "needs-gl-context|GlRendererTest.*:GlSpriteTest.*:GameLoopTest.AHeadlessRunStepsTheClockAtTheTargetRateAndTakesItsPictures:Renderers/RenderAllocationTest.*/OpenGl"
  # A browser has no user database to find a home folder in; the page always gives the data folder.
  "needs-user-database|DataFolder.DefaultPathReadsTheEnvironment"
  # Node's view of the machine's files does not tell a named pipe or a device from a plain file; a browser's
  # files are the program's own and have neither.
  "needs-special-files|AtomicFileTest.ReadFileTakesRegularFilesWithinTheLimitAndSaysWhyItRefusesTheRest"
  # The web build has no threads: its outside services complete on the main thread between frames, and the
  # test doubles that complete on a thread of their own cannot.
  "needs-threads|LocalRemoteConfigTest.DefaultsUntilTheFetchThenThePublishedFileOnAWorkerThread:FakeRemoteConfig.ContinuationsWaitForTheTestAndPublishedValuesActivateOnSuccessOnly:EventLogsTest.PrimaryAnalyticsWritesEventsWithParametersAndTheUserIdWhileCollectionIsOn:EventLogsTest.TheAdvertisingIdComesFromTheSettingOnAWorkerThread:WorkersInAWorld.InTheLockstepEveryTaskRunsAtTheEndOfTheFrameThatStartedIt"
)
set(web_excluded_game
  "needs-threads|SingletonTest.AWorkerThreadReadsAMadeServiceAndGetsNoneBeforeItIsMade:Boot.OnlyTheAvailableStatusSetsTheReadinessFlagAfterCollectionIsEnabled:ConfigTest.TwoCopiesTheDefaultsAfterRegistrationThenThePublishedValuesAndTheAdsStartAtTheFirst:ConfigTest.TheHandOverBetweenTheWorkerAndTheMainThreadNeverLosesTheCopyAfterTheFetch:AdjustTest.InitStartsTheSdkWithTheTokenAndTheEditorsChoicesAndAsksForTheAdvertisingId"
)

function(jobrunner_web_discover target layer)
  set(all "")
  foreach(group IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${group}")
    list(GET parts 0 reason)
    list(GET parts 1 patterns)
    # One label: the discovery script cannot carry a list of them.
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "${patterns}"
                         PROPERTIES LABELS web-excluded-${reason})
    list(APPEND all "${patterns}")
  endforeach()
  if(all)
    string(JOIN ":" excluded ${all})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${excluded}" PROPERTIES LABELS ${layer})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${layer})
  endif()
endfunction()
jobrunner_web_discover(engine-tests engine ${web_excluded_engine})
jobrunner_web_discover(game-tests game ${web_excluded_game})

# The game itself in headless Chromium, on a phone-sized screen (scripts/web-test): alone, since it measures
# frame times, and only where the browser is installed (scripts/web-deps installs it).
if(EXISTS /usr/bin/chromium AND EXISTS /usr/bin/chromedriver)
  add_test(NAME web-browser COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/web-test
                                    --site ${JOBRUNNER_SITE_DIR} --out ${CMAKE_CURRENT_BINARY_DIR}/browser-test)
  set_tests_properties(web-browser PROPERTIES LABELS browser RUN_SERIAL TRUE TIMEOUT 900)
endif()
