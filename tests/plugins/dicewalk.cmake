# Dicewalk through vsthost: identity, the notes a chord gives under each transport situation, the
# host's parameter road and the chunks.
if(TARGET Dicewalk AND TARGET vsthost)
  brisklow_add_vsthost_test(NAME dicewalk_info PLUGIN Dicewalk INFO GOLDEN dicewalk/info.golden)
  brisklow_add_vsthost_test(NAME dicewalk_chord PLUGIN Dicewalk SCRIPT dicewalk/chord.vst
                            GOLDEN dicewalk/chord.golden)
endif()

# The module's own tests in tests/arpeggiator link its library.
foreach(test_target arpeggiator_bkPlugin_test)
  if(TARGET ${test_target} AND TARGET bk_dicewalk)
    target_link_libraries(${test_target} PRIVATE bk_dicewalk)
  endif()
endforeach()
