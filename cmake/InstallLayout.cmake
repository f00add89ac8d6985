# Where the client's files lie: the program in bin/, its web-process extension in
# lib/vorn-tarnu/web-extensions, its bundle (the images and info of resources/) in share/vorn-tarnu,
# plus a desktop entry and an icon. The program finds its files relative to its own directory, so an
# installed client runs from anywhere and no build-tree path is compiled in. The build tree mirrors
# the same layout beside the programs it runs: build/lib/..., build/share/vorn-tarnu (links to
# resources/), as seen from build/src.
include(GNUInstallDirs)

set(VORN_INSTALL_BUNDLE_DIR ${CMAKE_INSTALL_DATADIR}/vorn-tarnu)
set(VORN_INSTALL_WEB_EXTENSION_DIR ${CMAKE_INSTALL_LIBDIR}/vorn-tarnu/web-extensions)
file(RELATIVE_PATH VORN_BUNDLE_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/vorn-tarnu)
file(RELATIVE_PATH VORN_WEB_EXTENSIONS_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_LIBDIR}/vorn-tarnu/web-extensions)

# The build tree's copy of the layout, as seen from the directory of the built program.
function(vorn_build_layout_path out relative)
  cmake_path(SET path NORMALIZE "${CMAKE_BINARY_DIR}/src/${relative}")
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE inside)
  if(NOT inside)
    message(FATAL_ERROR "the install directories must keep the program one level below the others")
  endif()
  set(${out} ${path} PARENT_SCOPE)
endfunction()
vorn_build_layout_path(VORN_BUILD_BUNDLE_DIR ${VORN_BUNDLE_FROM_PROGRAM})
vorn_build_layout_path(VORN_BUILD_WEB_EXTENSION_DIR ${VORN_WEB_EXTENSIONS_FROM_PROGRAM})

# The build tree's bundle: a link per entry of resources/, and the CA file of the programs' profile.
file(REMOVE_RECURSE ${VORN_BUILD_BUNDLE_DIR})
file(MAKE_DIRECTORY ${VORN_BUILD_BUNDLE_DIR})
file(GLOB bundle_entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/resources/*)
list(REMOVE_ITEM bundle_entries desktop)
foreach(entry ${bundle_entries})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/resources/${entry} ${VORN_BUILD_BUNDLE_DIR}/${entry} SYMBOLIC)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources)
if(VORN_PROGRAM_CA_FILE)
  configure_file(${VORN_PROGRAM_CA_FILE} ${VORN_BUILD_BUNDLE_DIR}/${VORN_BUNDLE_CA_FILE_NAME} COPYONLY)
endif()

# Another build-tree program that makes desktop launches (a test program) sees the same layout
# from its own directory `program_dir`.
function(vorn_layout_beside_program program_dir)
  foreach(pair "${VORN_BUNDLE_FROM_PROGRAM}|${VORN_BUILD_BUNDLE_DIR}"
               "${VORN_WEB_EXTENSIONS_FROM_PROGRAM}|${VORN_BUILD_WEB_EXTENSION_DIR}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 relative)
    list(GET pair 1 target)
    cmake_path(SET link NORMALIZE "${program_dir}/${relative}")
    if(NOT link STREQUAL target)
      cmake_path(GET link PARENT_PATH parent)
      file(MAKE_DIRECTORY ${parent})
      file(REMOVE ${link})
      file(CREATE_LINK ${target} ${link} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# The bundle, the desktop entry and the icon of an installed client.
function(vorn_install_bundle)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${VORN_INSTALL_BUNDLE_DIR}
    PATTERN desktop EXCLUDE)
  if(VORN_PROGRAM_CA_FILE)
    install(FILES ${VORN_PROGRAM_CA_FILE} DESTINATION ${VORN_INSTALL_BUNDLE_DIR} RENAME ${VORN_BUNDLE_CA_FILE_NAME})
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/vorn-tarnu.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 48 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/vorn-tarnu-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME vorn-tarnu.png)
  endforeach()
endfunction()
