# What every test that runs a Java VM shares.

# The JVM uses SIGSEGV itself and never frees all it took: AddressSanitizer must leave both
# alone (the VM fixture sets the same for runs outside CTest).
set(JAVA_TEST_ASAN_OPTIONS "ASAN_OPTIONS=handle_segv=0:detect_leaks=0")

# A sanitized library loaded by the (unsanitized) java launcher needs the ASan runtime
# loaded first.
set(JAVA_TEST_PRELOAD "")
if(ENABLE_SANITIZERS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(_asan_runtime_name libasan.so)
  else()
    set(_asan_runtime_name libclang_rt.asan-x86_64.so)
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_asan_runtime_name}
                  OUTPUT_VARIABLE JAVA_TEST_PRELOAD OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

# A test executable that creates a Java VM in-process with the stand-ins' jar on its class
# path (tests/platform/java/JavaVmFixture.cpp), from the .cpp files of the calling folder
# plus SOURCES; GAME_LIBRARY is the native library the VM may load.
function(add_jvm_test_executable exe label)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "GAME_LIBRARY" "SOURCES;LIBS;INCLUDES")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(APPEND sources ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/tests/platform/java/JavaVmFixture.cpp)
  list(REMOVE_DUPLICATES sources)
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${arg_LIBS} JNI::JVM GTest::gtest GTest::gtest_main)
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests
                             ${PROJECT_SOURCE_DIR}/tests/platform/java ${arg_INCLUDES})
  target_compile_definitions(${exe} PRIVATE GAME_JAVA_JAR="${GAME_JAVA_JAR}"
                                            TEST_GAME_LIBRARY="$<TARGET_FILE:${arg_GAME_LIBRARY}>"
                                            PROJECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(${exe} ${arg_GAME_LIBRARY} game-java)
  project_warnings(${exe})
  gtest_discover_tests(${exe} PROPERTIES LABELS ${label} ENVIRONMENT "${JAVA_TEST_ASAN_OPTIONS}"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# A scenario run of the desktop host against `library`, checked against `expected`, in a
# working folder of its own (the game writes its settings file into the working directory).
# MAIN_JOB runs it as the main job does: the local stand-in game server on the port of the
# build's server address (and of its cross-game network address), trusted through the build's
# CA bundle setting, for the length of the run (tools/run_main_job.py); the requests it
# received close the trace. Each run starts from no settings file, as a new install, or from
# a copy of SETTINGS.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(add_host_scenario_test name label library scenario expected exit_code)
  cmake_parse_arguments(PARSE_ARGV 6 arg "MAIN_JOB" "ASSETS;SETTINGS" "ENVIRONMENT")
  set(run_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_run)
  set(main_job_options "")
  if(arg_MAIN_JOB)
    set(main_job_options --base-url ${GAME_SERVER_BASE_URL} --ca-bundle ${CA_BUNDLE_PATH}
                         --api-user ${GAME_SERVER_API_USER} --cross-game-url ${CROSS_GAME_SERVER_URL}
                         --cgn-api-user ${CROSS_GAME_API_USER})
    list(APPEND arg_ENVIRONMENT "STAND_IN_API_PASS=${GAME_SERVER_API_PASSWORD}"
                                "STAND_IN_CGN_API_PASS=${CROSS_GAME_API_PASSWORD}")
  endif()
  if(arg_SETTINGS)
    list(APPEND main_job_options --settings ${arg_SETTINGS})
  endif()
  file(MAKE_DIRECTORY ${run_dir})
  add_test(NAME ${name}
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/platform/java/run_scenario.py
                   --java ${Java_JAVA_EXECUTABLE}
                   --jar ${GAME_JAVA_JAR}
                   --library $<TARGET_FILE:${library}>
                   --assets ${arg_ASSETS}
                   --scenario ${scenario}
                   --expected ${expected}
                   --expected-exit ${exit_code}
                   --trace ${run_dir}/${name}.trace
                   --preload=${JAVA_TEST_PRELOAD}
                   ${main_job_options}
           WORKING_DIRECTORY ${run_dir})
  set_tests_properties(${name} PROPERTIES LABELS ${label}
                       ENVIRONMENT "${JAVA_TEST_ASAN_OPTIONS};${arg_ENVIRONMENT}")
  if(arg_MAIN_JOB)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK stand_in_server_port)
  endif()
endfunction()
