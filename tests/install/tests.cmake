# install/headless_mission   the installed tree, run from /, plays mission 2
# (tests/install/installed_session.sh).
if(SNIPER_PACKAGE)
  add_test(NAME install/headless_mission
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/installed_session.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_CURRENT_LIST_DIR}/../sessions/mission/m02_win.script ${CMAKE_COMMAND})
  set_tests_properties(install/headless_mission PROPERTIES TIMEOUT 300)
endif()
