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
endif()
