# The module base through vsthost, on the test plug-in: identity, life cycle, host names, the host
# road of parameters, the preset skip.
if(TARGET TestPlugin AND TARGET vsthost)
  brisklow_add_vsthost_test(NAME testplugin_info PLUGIN TestPlugin INFO GOLDEN testplugin/info.golden)
  brisklow_add_vsthost_test(NAME testplugin_lifecycle PLUGIN TestPlugin SCRIPT testplugin/lifecycle.vst
                            GOLDEN testplugin/lifecycle.golden)
  brisklow_add_vsthost_test(NAME testplugin_noproduct PLUGIN TestPlugin SCRIPT testplugin/noproduct.vst
                            ARGS --no-product)
  brisklow_add_vsthost_test(NAME testplugin_parameters PLUGIN TestPlugin SCRIPT testplugin/parameters.vst)
  brisklow_add_vsthost_test(NAME testplugin_parameters_threaded PLUGIN TestPlugin
                            SCRIPT testplugin/parameters.vst ARGS --threaded)
  brisklow_add_vsthost_test(NAME testplugin_hold PLUGIN TestPlugin SCRIPT testplugin/hold.vst)
  brisklow_add_vsthost_test(NAME testplugin_hold_threaded PLUGIN TestPlugin SCRIPT testplugin/hold.vst
                            ARGS --threaded)
  brisklow_add_vsthost_test(NAME testplugin_stress_threaded PLUGIN TestPlugin SCRIPT testplugin/stress.vst
                            ARGS --threaded)
  brisklow_add_vsthost_test(NAME testplugin_nullpointers PLUGIN TestPlugin SCRIPT testplugin/nullpointers.vst)
endif()
