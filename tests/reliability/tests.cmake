# Progress that survives and a game that does not fall over, tested on the
# real `sniper` binary (see docs/reliability.md):
#   reliability/kill       SIGKILL at random moments; KILLS (default 50) in CI
#   reliability/readonly   the store's folder read-only
#   reliability/diskfull   the store's files may not grow
#   reliability/twocopies  a second copy of the game on a store the first holds
#   reliability/soak       many missions and menus in one process (short in CI)
find_package(Threads REQUIRED)
add_executable(store_reliability ${CMAKE_CURRENT_LIST_DIR}/store_reliability.cpp)
target_link_libraries(store_reliability PRIVATE SQLite::SQLite3 Threads::Threads)
add_dependencies(store_reliability sniper)
foreach(mode kill readonly diskfull twocopies)
  add_test(NAME reliability/${mode}
           COMMAND store_reliability ${mode} $<TARGET_FILE:sniper>
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(reliability/${mode} PROPERTIES TIMEOUT 600
    ENVIRONMENT "SNIPER_DATA_DIR=${CMAKE_SOURCE_DIR}")
endforeach()
# The short soak: 25 missions. The long one (200) is `SOAK_MISSIONS=200
# tests/reliability/soak.sh build/sniper`; see docs/reliability.md.
add_test(NAME reliability/soak
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/soak.sh $<TARGET_FILE:sniper> 25
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(reliability/soak PROPERTIES TIMEOUT 900)
