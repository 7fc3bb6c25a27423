# The editor framework through vsthost, on the test editor: host automation reaching the open
# editor, and a controller learnt from the editor, with the host's threads apart.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/testeditor/CMakeLists.txt)
  add_subdirectory(testeditor)
endif()
if(TARGET TestEditor AND TARGET vsthost)
  brisklow_add_vsthost_test(NAME testeditor_automation_threaded PLUGIN TestEditor
                            SCRIPT testeditor/automation.vst ARGS --threaded)
  brisklow_add_vsthost_test(NAME testeditor_learn_threaded PLUGIN TestEditor
                            SCRIPT testeditor/learn.vst ARGS --threaded)
  # Under the sanitizers, the font and drawing libraries' process-wide caches are not leaks of ours.
  set_property(TEST plugins.testeditor_automation_threaded plugins.testeditor_learn_threaded APPEND PROPERTY
               ENVIRONMENT "${BRISKLOW_LSAN}")
endif()
