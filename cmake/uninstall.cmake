# Removes what an install wrote, as listed in its manifest:
#   cmake -DVOQ_MANIFEST=build/release/install_manifest.txt
#         "-DVOQ_OWN_FOLDERS=share/doc/voq;share/licenses/voq" -P cmake/uninstall.cmake
# The manifest holds the paths below the prefix; a DESTDIR in the
# environment is put in front of them, as it was for the install. Then the
# game's own folders (VOQ_OWN_FOLDERS, below the prefix) go once they are empty.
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
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  foreach(own IN LISTS VOQ_OWN_FOLDERS)
    if(folder MATCHES "/${own}$" AND IS_DIRECTORY "${folder}")
      file(GLOB left "${folder}/*")
      if(NOT left)
        file(REMOVE_RECURSE "${folder}")
      endif()
    endif()
  endforeach()
endforeach()
