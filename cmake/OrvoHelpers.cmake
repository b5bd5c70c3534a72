# orvo_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
#   A static library of ours with warnings and (optionally) sanitizers; its folder's
#   parent (src/) is on the include path, so headers are included as "image/bitmap.h".
function(orvo_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} orvo_sanitizers PRIVATE ${ARG_PRIVATE_LIBS} orvo_warnings)
endfunction()

# orvo_executable(<target> SOURCES ... [LIBS ...])
function(orvo_executable target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} orvo_warnings orvo_sanitizers)
endfunction()

# orvo_test(<name> SOURCES ... [LIBS ...] [GUI] [TIMEOUT s] [LABELS ...])
#   A GoogleTest executable registered with ctest as one test. GUI tests need the X server that
#   ./test.sh starts (DISPLAY is passed through) and are labelled "gui".
#   The test's working directory is its own scratch folder inside the build tree.
find_package(GTest REQUIRED)

# orvo_gui_test_properties(<test>): what every test on an X server of its own shares. The tests
# drive real windows under the sanitizers and are heavy, so only a few run at once: each claims a
# third of the machine's cores from ctest -j. A test's other screens share its work folder and take its lock.
cmake_host_system_information(RESULT ORVO_HOST_CORES QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR ORVO_GUI_TEST_PROCESSORS "${ORVO_HOST_CORES} / 3")
if(ORVO_GUI_TEST_PROCESSORS LESS 1)
  set(ORVO_GUI_TEST_PROCESSORS 1)
endif()
function(orvo_gui_test_properties test)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" PROCESSORS ${ORVO_GUI_TEST_PROCESSORS}
    RESOURCE_LOCK ${test})
endfunction()

function(orvo_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock orvo_warnings orvo_sanitizers)
  target_compile_definitions(${name} PRIVATE
    ORVO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    ORVO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}.work")
  file(MAKE_DIRECTORY "${work}")
  set(labels ${ARG_LABELS})
  if(ARG_GUI)
    list(APPEND labels gui)
    # Each GUI test runs on an X server of its own (1920 x 1080, like the design screen), so tests
    # that read the screen and click through XTest never meet each other's windows and can run
    # side by side. Qt must talk to that Xvfb, never to a Wayland compositor.
    add_test(NAME ${name}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/mainform/run_on_screen.sh 1920x1080x24 $<TARGET_FILE:${name}>
      WORKING_DIRECTORY "${work}")
    orvo_gui_test_properties(${name})
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY "${work}")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
endfunction()
