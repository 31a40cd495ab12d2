# Window tests: the real renderer under Xvfb with Mesa's software OpenGL.
# Screenshots go to the build tree (never the repo).
file(GLOB WINDOW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER WINDOW_TEST_SOURCES EXCLUDE REGEX "shot_pictures_test\\.cpp$")  # its own run, below
add_executable(render_window_tests ${WINDOW_TEST_SOURCES})
target_link_libraries(render_window_tests PRIVATE sniper_scenes sniper_render GTest::gtest_main)
set(SNIPER_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
find_program(XVFB_RUN xvfb-run)
# Every window entry looks for a free display from a number of its own, ten
# apart: entries started at the same moment never race for one display, and
# none lands on another's screen (a test once found itself on a 1024-wide one).
set(SNIPER_WINDOW_DISPLAY 110)
macro(next_display var)
  set(${var} ${SNIPER_WINDOW_DISPLAY})
  math(EXPR SNIPER_WINDOW_DISPLAY "${SNIPER_WINDOW_DISPLAY} + 10")
endmacro()
# The tour of the pop-ups and panels runs as entries of its own, Chinese and
# English, beside the first screens' tour rather than after it.
set(WINDOW_TOUR_PANELS "*MainMenuPopups*:*ShopPanelsAndRegionScreen*:*MissionPanels*")
if(XVFB_RUN)
  next_display(display)
  add_test(NAME window/render
           COMMAND ${XVFB_RUN} -a -n ${display} -s "-screen 0 1920x1080x24" $<TARGET_FILE:render_window_tests>
                   --gtest_filter=-*English*:SetsTour.*:${WINDOW_TOUR_PANELS}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # The screen tours again in English: an entry of their own, so that they
  # run beside the Chinese ones rather than after them.
  next_display(display)
  add_test(NAME window/render_en
           COMMAND ${XVFB_RUN} -a -n ${display} -s "-screen 0 1920x1080x24" $<TARGET_FILE:render_window_tests>
                   --gtest_filter=*English*-${WINDOW_TOUR_PANELS}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  next_display(display)
  add_test(NAME window/tour_panels
           COMMAND ${XVFB_RUN} -a -n ${display} -s "-screen 0 1920x1080x24" $<TARGET_FILE:render_window_tests>
                   --gtest_filter=${WINDOW_TOUR_PANELS}-*English*
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  string(REPLACE "*:" "*English*:" WINDOW_TOUR_PANELS_EN "${WINDOW_TOUR_PANELS}:")
  string(REGEX REPLACE ":$" "" WINDOW_TOUR_PANELS_EN "${WINDOW_TOUR_PANELS_EN}")
  next_display(display)
  add_test(NAME window/tour_panels_en
           COMMAND ${XVFB_RUN} -a -n ${display} -s "-screen 0 1920x1080x24" $<TARGET_FILE:render_window_tests>
                   --gtest_filter=${WINDOW_TOUR_PANELS_EN}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # One view of every set from the post (set_NN.png), beside the other window tests.
  next_display(display)
  add_test(NAME window/sets
           COMMAND ${XVFB_RUN} -a -n ${display} -s "-screen 0 1920x1080x24" $<TARGET_FILE:render_window_tests>
                   --gtest_filter=SetsTour.*
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(window/render window/render_en window/tour_panels window/tour_panels_en window/sets
    PROPERTIES TIMEOUT 600 ENVIRONMENT "SDL_AUDIODRIVER=dummy;SNIPER_SCREENSHOT_DIR=${SNIPER_SCREENSHOT_DIR}")
endif()

# The headless renderer tests (rich text, meshes, layout, pointer routing)
# live in tests/unit/render and need the render library in the unit binary.
target_link_libraries(sniper_tests PRIVATE sniper_render)

# No OpenGL 3.3 (Mesa told to offer 3.0), an oversized window, SIGTERM in a windowed script.
if(XVFB_RUN)
  next_display(display)
  add_test(NAME window/edges
           COMMAND ${XVFB_RUN} -a -n ${display} -s "-screen 0 1280x720x24" sh ${CMAKE_CURRENT_LIST_DIR}/window_edges.sh $<TARGET_FILE:sniper>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(window/edges PROPERTIES TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()

# Where shots land, through the scope and from the post: beside the other window tests, not after them.
add_executable(shot_window_tests ${CMAKE_CURRENT_LIST_DIR}/shot_pictures_test.cpp)
target_link_libraries(shot_window_tests PRIVATE sniper_scenes sniper_render GTest::gtest_main)
if(XVFB_RUN)
  next_display(display)
  add_test(NAME window/shot
           COMMAND ${XVFB_RUN} -a -n ${display} -s "-screen 0 1920x1080x24" $<TARGET_FILE:shot_window_tests>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(window/shot PROPERTIES TIMEOUT 300
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SNIPER_SCREENSHOT_DIR=${SNIPER_SCREENSHOT_DIR}")
endif()
