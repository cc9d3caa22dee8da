# Shared build helpers: warnings, sanitizers, module and test registration.

# Every listed module must exist: a mistyped or removed folder stops the configure instead of
# silently dropping the module.
function(unpark_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      message(FATAL_ERROR "unpark_add_subdirs: no module at ${CMAKE_CURRENT_SOURCE_DIR}/${dir} "
                          "(no CMakeLists.txt); fix the name or remove it from the list")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

function(unpark_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()

if(UNPARK_SANITIZE)
  # Undefined behaviour stops the program like a crash, so no test passes over it.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(UNPARK_FUZZ)
  # Every library a harness links is instrumented for coverage and the sanitizers; undefined
  # behaviour stops the run like a crash.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -fsized-deallocation)
  add_link_options(-fsanitize=address,undefined)
endif()

# unpark_library(name SOURCES ... DEPS ...)
# A static library whose public include root is the repository root, so includes read
# "engine/core/GameObject.h".
function(unpark_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  unpark_warnings(${name})
endfunction()

# unpark_test(name SOURCES ... DEPS ... [LABELS ...] [DRIVER_LEAKS])
# One test program per module; every GoogleTest case becomes a ctest entry. Its main
# (tests/support/TestMain.cpp) makes the project assert fatal first. DRIVER_LEAKS: the program
# loads the GL driver, whose leaks the sanitizer cannot even name (the driver is unloaded before
# the check), so its leak check is off.
function(unpark_test name)
  cmake_parse_arguments(ARG "DRIVER_LEAKS" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock unpark_test_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE UNPARK_CONTENT_DIR="${UNPARK_CONTENT_DIR}"
                                             UNPARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  unpark_warnings(${name})
  include(GoogleTest)
  set(props "")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(UNPARK_SANITIZE AND ARG_DRIVER_LEAKS)
    list(APPEND props ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  elseif(UNPARK_SANITIZE)
    list(APPEND props ENVIRONMENT
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  endif()
  if(props)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# unpark_bench(name SOURCES ... DEPS ...)
function(unpark_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE UNPARK_CONTENT_DIR="${UNPARK_CONTENT_DIR}")
  unpark_warnings(${name})
endfunction()
