# lnr_add_tests(LIBS lib...): one GoogleTest executable per *_test.cpp in the calling folder, so
# that a test file of one area never blocks the build of another. The folder's path under tests/
# names its tests: tests/launchr/forms/run_form_test.cpp holds launchr.forms.RunFormTest.*.
function(lnr_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "." area ${folder})
  string(REPLACE "/" "_" target_prefix ${folder})
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    set(target ${target_prefix}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} lnr_platform_testing GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    # gtest_discover_tests takes one environment entry only, so the source tree comes in at compile
    # time.
    target_compile_definitions(${target} PRIVATE LNR_SOURCE_TREE="${CMAKE_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${target} TEST_PREFIX "${area}." DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 120 ENVIRONMENT "LNR_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
  endforeach()
endfunction()
