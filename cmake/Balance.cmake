# The autoplay's spending rules and the per-minute record through the built game
# (tests/cli/spending.sh), and the greedy autoplay's pacing by game time: tools/pacing --check over
# 2 h of play for seeds 1-3, a few seconds each. Alone: ctest -L pacing. The 24 h targets take
# about 50 s of a core per seed, too long beside the whole suite; tools/pacing --check runs them.
if(EDGEFALL_TESTS AND TARGET edgefall)
  add_test(NAME spending_cli COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cli/spending.sh $<TARGET_FILE:edgefall>)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  if(Python3_Interpreter_FOUND)
    add_test(NAME pacing COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pacing --check
             --hours 2 --seeds 1 2 3 --bin $<TARGET_FILE:edgefall>)
    set_tests_properties(pacing PROPERTIES LABELS pacing
                         ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  else()
    message(STATUS "No Python 3: the pacing test is left out")
  endif()
endif()
