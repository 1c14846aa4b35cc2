# lnr_add_tests(LIBS lib...): one GoogleTest executable per *_test.cpp in the calling folder, so
# that a test file of one area never blocks the build of another.
function(lnr_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    set(target ${area}_${name})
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
