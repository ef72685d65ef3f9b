# qv_add_layer(<target> LIBS <deps...>): one static library per layer, from every .cpp below the
# current source folder.
function(qv_add_layer target)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(impl ${sources})
  list(FILTER impl INCLUDE REGEX "\\.cpp$")
  if(impl)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${L_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_LIBS})
  endif()
endfunction()

# qv_add_tests(<name> [SERIAL] LABELS <labels...> LIBS <libs...>): one GoogleTest program from every
# .cpp in the current folder, each of its test suites registered with ctest under the given labels;
# SERIAL ones run alone.
function(qv_add_tests name)
  cmake_parse_arguments(T "SERIAL" "" "LABELS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE qv_testsupport ${T_LIBS} GTest::gtest)
  add_dependencies(${name} newgbk newgdb)

  # One process per suite rather than per test: starting the sanitizers, the QApplication and the
  # embedded engine costs more than most tests. The suites are listed after each link; ctest reads
  # them through the generated include file.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.txt)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DOUTPUT=${suites}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ListTestSuites.cmake
    BYPRODUCTS ${suites}
    VERBATIM)
  if(T_SERIAL)
    set(serial TRUE)
  else()
    set(serial FALSE)
  endif()
  set(environment QT_QPA_PLATFORM=offscreen QV_NEW_GBK=${QV_PROGRAM_DIR}/files/NEW.GBK
                  QV_NEW_GDB=${QV_NEW_GDB} QV_SCHEMA_DIR=${PROJECT_SOURCE_DIR}/database/schema
                  QV_PRECEDENTI=${QV_PRECEDENTI})
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(GENERATE OUTPUT ${include} CONTENT "\
if(EXISTS [==[${suites}]==])
  file(STRINGS [==[${suites}]==] suites)
  foreach(suite IN LISTS suites)
    add_test(\${suite} [==[$<TARGET_FILE:${name}>]==] --gtest_filter=\${suite}.*)
    set_tests_properties(\${suite} PROPERTIES LABELS [==[${T_LABELS}]==]
      ENVIRONMENT [==[${environment}]==] RUN_SERIAL ${serial} SKIP_RETURN_CODE 77)
  endforeach()
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
