# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build (./test.sh turns it on),
# so that every test run is also a memory check.
add_library(orvo_sanitizers INTERFACE)
if(ORVO_SANITIZE)
  set(_orvo_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(orvo_sanitizers INTERFACE ${_orvo_san})
  target_link_options(orvo_sanitizers INTERFACE ${_orvo_san})
endif()
