if(VORN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # A sanitizer's report needs file and line of each frame, nothing more: line tables only.
  add_compile_options(-g1)
endif()
