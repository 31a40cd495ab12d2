# Window tests: the real renderer under Xvfb with Mesa's software OpenGL.
# Screenshots go to the build tree (never the repo).
file(GLOB WINDOW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER WINDOW_TEST_SOURCES EXCLUDE REGEX "shot_pictures_test\\.cpp$")  # its own run, below
add_executable(render_window_tests ${WINDOW_TEST_SOURCES})
target_link_libraries(render_window_tests PRIVATE sniper_scenes sniper_render GTest::gtest_main)
set(SNIPER_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
# Every entry gets a virtual screen of its own from scripts/on-display.sh,
# which lets the server pick a free display and checks that the display leads
# to that screen (xvfb-run guesses from lock files).
find_program(XVFB Xvfb)
set(ON_DISPLAY sh ${CMAKE_SOURCE_DIR}/scripts/on-display.sh)
# The tour of the pop-ups and panels runs as entries of its own, Chinese and
# English, beside the first screens' tour rather than after it.
set(WINDOW_TOUR_PANELS "*MainMenuPopups*:*ShopPanelsAndRegionScreen*:*MissionPanels*")
if(XVFB)
  add_test(NAME window/render
           COMMAND ${ON_DISPLAY} 1920x1080 $<TARGET_FILE:render_window_tests>
                   --gtest_filter=-*English*:SetsTour.*:${WINDOW_TOUR_PANELS}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # The screen tours again in English: an entry of their own, so that they
  # run beside the Chinese ones rather than after them.
  add_test(NAME window/render_en
           COMMAND ${ON_DISPLAY} 1920x1080 $<TARGET_FILE:render_window_tests>
                   --gtest_filter=*English*-${WINDOW_TOUR_PANELS}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_test(NAME window/tour_panels
           COMMAND ${ON_DISPLAY} 1920x1080 $<TARGET_FILE:render_window_tests>
                   --gtest_filter=${WINDOW_TOUR_PANELS}-*English*
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  string(REPLACE "*:" "*English*:" WINDOW_TOUR_PANELS_EN "${WINDOW_TOUR_PANELS}:")
  string(REGEX REPLACE ":$" "" WINDOW_TOUR_PANELS_EN "${WINDOW_TOUR_PANELS_EN}")
  add_test(NAME window/tour_panels_en
           COMMAND ${ON_DISPLAY} 1920x1080 $<TARGET_FILE:render_window_tests>
                   --gtest_filter=${WINDOW_TOUR_PANELS_EN}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # One view of every set from the post (set_NN.png), beside the other window tests.
  add_test(NAME window/sets
           COMMAND ${ON_DISPLAY} 1920x1080 $<TARGET_FILE:render_window_tests>
                   --gtest_filter=SetsTour.*
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(window/render window/render_en window/tour_panels window/tour_panels_en window/sets
    PROPERTIES TIMEOUT 600 ENVIRONMENT "SDL_AUDIODRIVER=dummy;SNIPER_SCREENSHOT_DIR=${SNIPER_SCREENSHOT_DIR}")
endif()

# The headless renderer tests (rich text, meshes, layout, pointer routing)
# live in tests/unit/render and need the render library in the unit binary.
target_link_libraries(sniper_tests PRIVATE sniper_render)

# No OpenGL 3.3 (Mesa told to offer 3.0), an oversized window, SIGTERM in a windowed script.
if(XVFB)
  add_test(NAME window/edges
           COMMAND ${ON_DISPLAY} 1280x720 sh ${CMAKE_CURRENT_LIST_DIR}/window_edges.sh $<TARGET_FILE:sniper>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(window/edges PROPERTIES TIMEOUT 120 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  # The virtual screens themselves.
  add_test(NAME window/on_display COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/on_display_test.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(window/on_display PROPERTIES TIMEOUT 120)
endif()

# Where shots land, through the scope and from the post: beside the other window tests, not after them.
add_executable(shot_window_tests ${CMAKE_CURRENT_LIST_DIR}/shot_pictures_test.cpp)
target_link_libraries(shot_window_tests PRIVATE sniper_scenes sniper_render GTest::gtest_main)
if(XVFB)
  add_test(NAME window/shot
           COMMAND ${ON_DISPLAY} 1920x1080 $<TARGET_FILE:shot_window_tests>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(window/shot PROPERTIES TIMEOUT 300
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SNIPER_SCREENSHOT_DIR=${SNIPER_SCREENSHOT_DIR}")
endif()
