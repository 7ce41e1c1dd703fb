# Removes what an install wrote, as listed in its manifest:
#   cmake -DVOQ_MANIFEST=build/release/install_manifest.txt -DVOQ_OWN_FOLDER=share/doc/voq
#         -P cmake/uninstall.cmake
# The manifest holds the paths below the prefix; a DESTDIR in the
# environment is put in front of them, as it was for the install. Then the
# game's own folder (VOQ_OWN_FOLDER, below the prefix) goes once it is empty.
if(NOT VOQ_MANIFEST OR NOT EXISTS "${VOQ_MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: no install manifest at '${VOQ_MANIFEST}' "
                      "(it is written by the install)")
endif()

file(STRINGS "${VOQ_MANIFEST}" installed)
set(folders "")
foreach(listed IN LISTS installed)
  set(path "$ENV{DESTDIR}${listed}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
      message(FATAL_ERROR "Could not remove ${path}")
    endif()
  else()
    message(STATUS "Already gone: ${path}")
  endif()
  get_filename_component(folder "${path}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()

# The other folders (bin, share/applications, the icon theme, ...) belong to
# the whole prefix and stay.
foreach(folder IN LISTS folders)
  if(VOQ_OWN_FOLDER AND folder MATCHES "/${VOQ_OWN_FOLDER}$" AND IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
