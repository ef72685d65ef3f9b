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
# .cpp in the current folder, each test registered with ctest under the given labels; SERIAL ones
# run alone.
function(qv_add_tests name)
  cmake_parse_arguments(T "SERIAL" "" "LABELS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE qv_testsupport ${T_LIBS} GTest::gtest)
  # ENVIRONMENT is a list, and gtest_discover_tests expands PROPERTIES several times on the way to
  # the discovered tests: with plain separators they would get only the first variable.
  set(environment QT_QPA_PLATFORM=offscreen QV_NEW_GBK=${QV_PROGRAM_DIR}/files/NEW.GBK
                  QV_NEW_GDB=${QV_NEW_GDB} QV_SCHEMA_DIR=${PROJECT_SOURCE_DIR}/database/schema)
  string(REPLACE ";" "\\\\\\\\\\\\\\\;" environment "${environment}")
  string(REPLACE ";" "\\\\\\\\\\\\\\\;" labels "${T_LABELS}")
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${labels}" ENVIRONMENT "${environment}" RUN_SERIAL ${T_SERIAL}
    DISCOVERY_TIMEOUT 60)
  add_dependencies(${name} newgbk newgdb)
endfunction()
