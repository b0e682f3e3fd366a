# kv_add_test(NAME SOURCES a.cpp ... LIBS lib ... [NETNS] [TWO_CARDS] [GUI] [WAYLAND]
#             [TIMEOUT s] [SECONDS s])
#
# One GoogleTest program registered with ctest. NETNS runs it inside a private
# two-host network made by scripts/netns-run (TWO_CARDS: the computer has two
# network cards, each to its own segment); nothing then touches the host's
# network. GUI marks a test that opens windows (offscreen). WAYLAND runs it
# natively on a headless Wayland compositor of its own (scripts/wayland-run,
# inside the private network; skipped where none can start). NETNS, GUI
# and WAYLAND are also ctest labels ("netns", "gui", "wayland"): `ctest -L
# gui` runs the window tests alone. Every test sees KVUNIT and KVCTL, the
# paths of the simulator and of kvctl, and runs with the offscreen Qt
# platform unless WAYLAND says otherwise, in English: LC_ALL=C.UTF-8 and no
# LANGUAGE (Qt and gettext would follow LANGUAGE even then); a test of
# another language sets its own. SECONDS: about how long it runs, for a
# test of ten seconds or more.
function(kv_add_test name)
  cmake_parse_arguments(T "NETNS;TWO_CARDS;GUI;WAYLAND" "TIMEOUT;SECONDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set(cmd $<TARGET_FILE:${name}>)
  if(T_WAYLAND)
    set(cmd ${PROJECT_SOURCE_DIR}/scripts/wayland-run ${cmd})
    set(T_NETNS ON)
    set(T_GUI ON)
  endif()
  if(T_NETNS OR T_TWO_CARDS)
    set(launcher ${PROJECT_SOURCE_DIR}/scripts/netns-run)
    if(T_TWO_CARDS)
      list(APPEND launcher --two-cards)
    endif()
    set(cmd ${launcher} ${cmd})
  endif()
  add_test(NAME ${name} COMMAND ${cmd})
  # kvctl scan keeps its units in the cache folder: the build tree's, not
  # the home of whoever runs the tests.
  set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8"
          "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/Testing/cache"
          "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  if(TARGET kvunit)
    list(APPEND env "KVUNIT=$<TARGET_FILE:kvunit>")
  endif()
  if(TARGET kvctl)
    list(APPEND env "KVCTL=$<TARGET_FILE:kvctl>")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # netns-run exits 77 when this machine cannot make a private network.
  set(labels "")
  if(T_NETNS OR T_TWO_CARDS)
    list(APPEND labels netns)
  endif()
  if(T_GUI)
    list(APPEND labels gui)
  endif()
  if(T_WAYLAND)
    list(APPEND labels wayland)
  endif()
  if(T_WAYLAND)
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan-wayland.supp")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT}
                       ENVIRONMENT_MODIFICATION "LANGUAGE=unset:"
                       SKIP_RETURN_CODE 77 LABELS "${labels}")
  # A machine that has not run the suite yet knows no test's length: the
  # long ones, told, start first, so that the parallel runs end together.
  if(T_SECONDS)
    set_tests_properties(${name} PROPERTIES COST ${T_SECONDS})
  endif()
  if((T_NETNS OR T_TWO_CARDS) AND TARGET kvunit)
    add_dependencies(${name} kvunit)
  endif()
  if((T_NETNS OR T_TWO_CARDS) AND TARGET kvctl)
    add_dependencies(${name} kvctl)
  endif()
endfunction()

# kv_add_bench(NAME SOURCES a.cpp ... LIBS lib ... [NETNS] [GUI])
#
# A benchmark program: built and run only by `make bench` (the target
# benchmarks, ctest label "bench"), never by `make test`. It prints its own
# figures.
function(kv_add_bench name)
  cmake_parse_arguments(B "NETNS;GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  add_dependencies(benchmarks ${name})
  set(cmd $<TARGET_FILE:${name}>)
  if(B_NETNS)
    set(cmd ${PROJECT_SOURCE_DIR}/scripts/netns-run ${cmd})
  endif()
  add_test(NAME ${name} COMMAND ${cmd})
  set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8" "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/Testing/cache")
  if(TARGET kvunit)
    list(APPEND env "KVUNIT=$<TARGET_FILE:kvunit>")
    add_dependencies(${name} kvunit)
  endif()
  if(TARGET kvctl)
    list(APPEND env "KVCTL=$<TARGET_FILE:kvctl>")
    add_dependencies(${name} kvctl)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS bench ENVIRONMENT "${env}" TIMEOUT 600
                       ENVIRONMENT_MODIFICATION "LANGUAGE=unset:"
                       SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endfunction()
