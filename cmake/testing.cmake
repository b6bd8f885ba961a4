# Helpers for registering tests.

# The headers nearly every test file includes (GoogleTest and the standard library, listed in
# tests/support/precompiled.h) are parsed once for the whole build, in this target, and every
# test program uses that precompiled copy: parsing them took about a third of each test file's
# compile.
add_library(cardgames_test_headers OBJECT ${PROJECT_SOURCE_DIR}/tests/support/precompiled.cpp)
target_link_libraries(cardgames_test_headers PRIVATE GTest::gtest)
target_precompile_headers(cardgames_test_headers PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/support/precompiled.h)

# cardgames_test_headers(TARGET): TARGET's files are compiled with the shared precompiled headers.
# Registering a program with cardgames_add_gtest does this already.
function(cardgames_test_headers target)
  get_target_property(done ${target} CARDGAMES_TEST_HEADERS)
  if(NOT done)
    target_precompile_headers(${target} REUSE_FROM cardgames_test_headers)
    set_target_properties(${target} PROPERTIES CARDGAMES_TEST_HEADERS ON)
  endif()
endfunction()

# cardgames_add_gtest(TARGET LABELS <labels> [SHARDS <n>] [TIMEOUT <s>] [NAME <name>]
#                     [FILTER <gtest filter>]): a GoogleTest program as CTest tests, the whole
# program in one process or cut into n shards that run side by side (NAME.1of3, ...; NAME is
# TARGET unless given), or only the cases FILTER picks. One process for many cases pays the start-up of the renderer once, where a
# process a case would pay it hundreds of times. One case alone:
#   build/dev/tests/zinko/zinko_tests --gtest_filter='MenuTest.*'
function(cardgames_add_gtest target)
  cmake_parse_arguments(arg "" "SHARDS;TIMEOUT;NAME;FILTER" "LABELS" ${ARGN})
  cardgames_test_headers(${target})
  if(NOT arg_NAME)
    set(arg_NAME ${target})
  endif()
  set(options --gtest_brief=1)
  if(arg_FILTER)
    list(APPEND options --gtest_filter=${arg_FILTER})
  endif()
  if(NOT arg_SHARDS)
    set(arg_SHARDS 1)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 600)
  endif()
  math(EXPR last "${arg_SHARDS} - 1")
  foreach(index RANGE ${last})
    if(arg_SHARDS EQUAL 1)
      set(name ${arg_NAME})
      set(env "")
    else()
      math(EXPR number "${index} + 1")
      set(name ${arg_NAME}.${number}of${arg_SHARDS})
      set(env "GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${index}")
    endif()
    add_test(NAME ${name} COMMAND ${target} ${options})
    # Started first (before CTest has timings of its own): they keep a core busy for longest.
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}" TIMEOUT ${arg_TIMEOUT}
                         ENVIRONMENT "${env}" COST 100)
  endforeach()
endfunction()

# cardgames_xvfb(VAR SCREEN): in VAR, the command that runs a test apart from whatever else runs
# (see tests/e2e/isolated.sh) inside an X server of its own with the screen SCREEN (e.g.
# 1024x768x24), whose display number the server takes itself: tests started together, from one
# run of the suite or two, never take the same display.
function(cardgames_xvfb var screen)
  set(${var} bash ${PROJECT_SOURCE_DIR}/tests/e2e/isolated.sh --screen ${screen} PARENT_SCOPE)
endfunction()

# cardgames_isolated(VAR): the same without an X server, for tests that start their own.
function(cardgames_isolated var)
  set(${var} bash ${PROJECT_SOURCE_DIR}/tests/e2e/isolated.sh PARENT_SCOPE)
endfunction()
