# The host's own tests: the probe plug-in of tests/vsthost through the command line, and other
# makers' plug-ins where Debian's dpf-plugins-vst is installed.
brisklow_add_vsthost_test(NAME vsthost_probe PLUGIN vsthost_probe
                          SCRIPT vsthost/probe.txt GOLDEN vsthost/probe.golden)
brisklow_add_vsthost_test(NAME vsthost_probe_threaded PLUGIN vsthost_probe
                          SCRIPT vsthost/probe.txt GOLDEN vsthost/probe.golden ARGS --threaded)
brisklow_add_vsthost_test(NAME vsthost_probe_info PLUGIN vsthost_probe INFO
                          GOLDEN vsthost/probe_info.golden)
# A golden file that differs must fail the run.
brisklow_add_vsthost_test(NAME vsthost_golden_mismatch PLUGIN vsthost_probe
                          SCRIPT vsthost/probe.txt GOLDEN vsthost/mismatch.golden)
set_tests_properties(plugins.vsthost_golden_mismatch PROPERTIES
  PASS_REGULAR_EXPRESSION "output differs from [^\n]*mismatch.golden at line 2")

set(dpf_synth /usr/lib/vst/Kars-vst.so)
set(dpf_effect /usr/lib/vst/MaFreeverb-vst.so)
if(EXISTS ${dpf_synth} AND EXISTS ${dpf_effect})
  brisklow_add_vsthost_test(NAME vsthost_dpf_info PLUGIN ${dpf_synth} INFO)
  brisklow_add_vsthost_test(NAME vsthost_dpf_synth PLUGIN ${dpf_synth} SCRIPT vsthost/dpf_synth.txt)
  brisklow_add_vsthost_test(NAME vsthost_dpf_effect PLUGIN ${dpf_effect} SCRIPT vsthost/dpf_effect.txt)
  # Their libraries are not ours to clean up after.
  set_property(TEST plugins.vsthost_dpf_info plugins.vsthost_dpf_synth plugins.vsthost_dpf_effect
               APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
else()
  add_test(NAME plugins.vsthost_dpf COMMAND ${CMAKE_COMMAND} -E echo "dpf-plugins-vst is not installed")
  set_tests_properties(plugins.vsthost_dpf PROPERTIES SKIP_REGULAR_EXPRESSION "not installed")
endif()

# Needs an X display (scripts/test gives one through xvfb-run); skipped without.
brisklow_add_vsthost_test(NAME vsthost_probe_editor PLUGIN vsthost_probe
                          SCRIPT vsthost/probe_editor.txt)
brisklow_add_vsthost_test(NAME vsthost_probe_editor_threaded PLUGIN vsthost_probe
                          SCRIPT vsthost/probe_editor.txt ARGS --threaded)
brisklow_add_vsthost_test(NAME vsthost_probe_stress PLUGIN vsthost_probe
                          SCRIPT vsthost/probe_stress.txt ARGS --threaded)
brisklow_add_vsthost_test(NAME vsthost_probe_hang PLUGIN vsthost_probe SCRIPT vsthost/probe_hang.txt)
set_tests_properties(plugins.vsthost_probe_hang PROPERTIES
  PASS_REGULAR_EXPRESSION "FAIL line 3: expect-idle-under 10: effEditIdle at line 5 has not returned after 5010 ms"
  TIMEOUT 30)
