# LLVM's linker where it is installed: linking the test programs and their debug information takes
# a fraction of the CPU time GNU ld takes. VORN_LINKER=default keeps the compiler's own choice.
set(VORN_LINKER lld CACHE STRING "Linker passed to the compiler as -fuse-ld (lld or default)")
if(NOT VORN_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=${VORN_LINKER} VORN_HAVE_LINKER_${VORN_LINKER})
  if(VORN_HAVE_LINKER_${VORN_LINKER})
    add_link_options(-fuse-ld=${VORN_LINKER})
  endif()
endif()
