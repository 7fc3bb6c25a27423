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
endif()

