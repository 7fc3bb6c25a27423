# Dicewalk through vsthost: identity, the notes a chord gives under each transport situation, the
# host's parameter road and the chunks.
if(TARGET Dicewalk AND TARGET vsthost)
  brisklow_add_vsthost_test(NAME dicewalk_info PLUGIN Dicewalk INFO GOLDEN dicewalk/info.golden)
  brisklow_add_vsthost_test(NAME dicewalk_chord PLUGIN Dicewalk SCRIPT dicewalk/chord.vst
                            GOLDEN dicewalk/chord.golden)
  brisklow_add_vsthost_test(NAME dicewalk_chord_threaded PLUGIN Dicewalk SCRIPT dicewalk/chord.vst
                            GOLDEN dicewalk/chord.golden ARGS --threaded)
  foreach(script swing orders latch release cut stop jump loop start fast free tempo midi chunk)
    brisklow_add_vsthost_test(NAME dicewalk_${script} PLUGIN Dicewalk SCRIPT dicewalk/${script}.vst)
  endforeach()
  # A host that fills only the time-info fields asked for leaves the loop's bounds at 0.
  brisklow_add_vsthost_test(NAME dicewalk_loop_unbounded PLUGIN Dicewalk
                            SCRIPT dicewalk/loop_unbounded.vst ARGS --strict-time)
  brisklow_add_vsthost_test(NAME dicewalk_editor PLUGIN Dicewalk SCRIPT dicewalk/editor.vst
                            GOLDEN dicewalk/editor.golden)
  brisklow_add_vsthost_test(NAME dicewalk_latch_threaded PLUGIN Dicewalk SCRIPT dicewalk/latch.vst
                            ARGS --threaded)

  # Ardour's scanner, when installed, must take Dicewalk for what it is; skipped otherwise.
  add_test(NAME plugins.dicewalk_ardour_scan
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dicewalk/ardour_scan.sh $<TARGET_FILE:Dicewalk>
                   ${CMAKE_CURRENT_BINARY_DIR}/dicewalk_ardour_scan)
  set_tests_properties(plugins.dicewalk_ardour_scan PROPERTIES SKIP_RETURN_CODE 77 LABELS vsthost)
endif()

# The module's own tests in tests/arpeggiator link its library.
foreach(test_target arpeggiator_bkPlugin_test)
  if(TARGET ${test_target} AND TARGET bk_dicewalk)
    target_link_libraries(${test_target} PRIVATE bk_dicewalk)
  endif()
endforeach()
