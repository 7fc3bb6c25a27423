# Dicewalk through vsthost: identity, the notes a chord gives under each transport situation, the
# host's parameter road and the chunks.
if(TARGET Dicewalk AND TARGET vsthost)
  brisklow_add_vsthost_test(NAME dicewalk_info PLUGIN Dicewalk INFO GOLDEN dicewalk/info.golden)
  brisklow_add_vsthost_test(NAME dicewalk_chord PLUGIN Dicewalk SCRIPT dicewalk/chord.vst
                            GOLDEN dicewalk/chord.golden)
  brisklow_add_vsthost_test(NAME dicewalk_chord_threaded PLUGIN Dicewalk SCRIPT dicewalk/chord.vst
                            GOLDEN dicewalk/chord.golden ARGS --threaded)
  brisklow_add_vsthost_test(NAME dicewalk_order PLUGIN Dicewalk SCRIPT dicewalk/order.vst
                            GOLDEN dicewalk/order.golden)
  foreach(script release_tempo short_note)
    brisklow_add_vsthost_test(NAME dicewalk_${script} PLUGIN Dicewalk SCRIPT dicewalk/${script}.vst
                              GOLDEN dicewalk/${script}.golden)
  endforeach()
  foreach(script swing orders latch release cut stop jump loop start fast free tempo midi chunk reload
          shift_random)
    brisklow_add_vsthost_test(NAME dicewalk_${script} PLUGIN Dicewalk SCRIPT dicewalk/${script}.vst)
  endforeach()
  # A host that fills only the time-info fields asked for leaves the loop's bounds at 0.
  brisklow_add_vsthost_test(NAME dicewalk_loop_unbounded PLUGIN Dicewalk
                            SCRIPT dicewalk/loop_unbounded.vst ARGS --strict-time)
  brisklow_add_vsthost_test(NAME dicewalk_editor PLUGIN Dicewalk SCRIPT dicewalk/editor.vst
                            GOLDEN dicewalk/editor.golden)
  # The editor's pictures under every skin at three densities, checked at the skin's colours; the
  # pictures stay in the build tree for a look.
  add_test(NAME plugins.dicewalk_skins
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/dicewalk/skins.sh $<TARGET_FILE:vsthost> $<TARGET_FILE:Dicewalk>
                   ${CMAKE_CURRENT_BINARY_DIR}/dicewalk_skins)
  set_tests_properties(plugins.dicewalk_skins PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK x11_pointer
                       LABELS vsthost)
  # The editor in vsthost worked with the server's pointer while the script waits.
  add_test(NAME plugins.dicewalk_xinput
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/dicewalk/xinput.sh $<TARGET_FILE:vsthost> $<TARGET_FILE:Dicewalk>
                   ${CMAKE_CURRENT_LIST_DIR}/dicewalk/xinput.vst ${CMAKE_CURRENT_BINARY_DIR}/dicewalk_xinput)
  set_tests_properties(plugins.dicewalk_xinput PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK x11_pointer
                       LABELS vsthost)
  brisklow_add_vsthost_test(NAME dicewalk_latch_threaded PLUGIN Dicewalk SCRIPT dicewalk/latch.vst
                            ARGS --threaded)

  # Under the sanitizers, the drawing and text libraries' process-wide caches are not leaks of ours.
  get_property(dicewalk_tests DIRECTORY PROPERTY TESTS)
  list(FILTER dicewalk_tests INCLUDE REGEX "^plugins\\.dicewalk_")
  set_property(TEST ${dicewalk_tests} APPEND PROPERTY
               ENVIRONMENT "${BRISKLOW_LSAN}")

  # Ardour's scanner, when installed, must take Dicewalk for what it is; skipped otherwise.
  brisklow_add_ardour_scan_test(NAME dicewalk_ardour_scan PLUGIN Dicewalk CHECKS
    "the name Dicewalk" "name=\"Dicewalk\""
    "the vendor Brisklow" "creator=\"Brisklow\""
    "the unique id bk02" "id=\"1651191858\""
    "MIDI input" "n_midi_inputs=\"[1-9]"
    "MIDI output" "n_midi_outputs=\"[1-9]"
    "the editor" "has_editor=\"1\"")

  # Dicewalk playing in Ardour: the arpeggio of a held chord on the grid, in time order, nothing
  # after the release; skipped where Ardour is not installed.
  brisklow_add_ardour_play_test(NAME dicewalk_ardour_play PLUGIN Dicewalk
                                SCRIPT dicewalk/ardour_arpeggio.lua)

  # With steps shorter than Ardour's block under a random shift, Ardour still hands on every note in
  # time order, each ended after it starts and none left sounding.
  brisklow_add_ardour_play_test(NAME dicewalk_ardour_shift PLUGIN Dicewalk
                                SCRIPT dicewalk/ardour_shift.lua)
endif()
