# Quillery through vsthost: identity, pass-through of audio and MIDI, the notes in the chunk.
if(TARGET Quillery AND TARGET vsthost)
  brisklow_add_vsthost_test(NAME quillery_info PLUGIN Quillery INFO GOLDEN quillery/info.golden)
  brisklow_add_vsthost_test(NAME quillery_audio PLUGIN Quillery SCRIPT quillery/audio.vst)
  brisklow_add_vsthost_test(NAME quillery_audio_threaded PLUGIN Quillery SCRIPT quillery/audio.vst
                            ARGS --threaded)
  brisklow_add_vsthost_test(NAME quillery_midi PLUGIN Quillery SCRIPT quillery/midi.vst
                            GOLDEN quillery/midi.golden)
  brisklow_add_vsthost_test(NAME quillery_chunk PLUGIN Quillery SCRIPT quillery/chunk.vst
                            GOLDEN quillery/chunk.golden)
  brisklow_add_vsthost_test(NAME quillery_stress_threaded PLUGIN Quillery SCRIPT quillery/stress.vst
                            ARGS --threaded)
  brisklow_add_vsthost_test(NAME quillery_nullpointers PLUGIN Quillery SCRIPT quillery/nullpointers.vst)
  brisklow_add_vsthost_test(NAME quillery_reload PLUGIN Quillery SCRIPT quillery/reload.vst)
  # Under the sanitizers, the drawing and text libraries' process-wide caches are not leaks of ours.
  set_property(TEST plugins.quillery_info plugins.quillery_audio plugins.quillery_audio_threaded
               plugins.quillery_midi plugins.quillery_chunk plugins.quillery_stress_threaded
               plugins.quillery_nullpointers plugins.quillery_reload APPEND PROPERTY ENVIRONMENT
               "${BRISKLOW_LSAN}")

  # Ardour's scanner, when installed, must take Quillery for what it is; skipped otherwise.
  brisklow_add_ardour_scan_test(NAME quillery_ardour_scan PLUGIN Quillery CHECKS
    "the name Quillery" "name=\"Quillery\""
    "the vendor Brisklow" "creator=\"Brisklow\""
    "the unique id bk01" "id=\"1651191857\""
    "!an instrument" "is_instrument=\"1\""
    "the editor" "has_editor=\"1\"")

  # Quillery in an Ardour session: audio through it bit for bit, the notes through a save and a
  # reload byte for byte; skipped where Ardour is not installed.
  brisklow_add_ardour_play_test(NAME quillery_ardour_session PLUGIN Quillery
                                SCRIPT quillery/ardour_session.lua)
endif()
