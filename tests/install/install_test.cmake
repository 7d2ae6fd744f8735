# Installs the build into a fresh prefix and uses it as a user would: the installed programs
# answer --version, find their catalogue in PREFIX/share/brindlewood from PREFIX/bin, and write
# nothing into the prefix; the desktop files are where desktops look and pass their validators.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DVERSION=... -P install_test.cmake
set(id org.brindlewood.Brindlewood)
file(REMOVE_RECURSE ${PREFIX} ${PREFIX}-home)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected bin/brindlewood bin/brindle-cli share/brindlewood/init.dat
  share/brindlewood/help/topic1.html share/applications/${id}.desktop
  share/icons/hicolor/scalable/apps/${id}.svg share/mime/packages/${id}.xml
  share/metainfo/${id}.metainfo.xml share/man/man1/brindlewood.1.gz
  share/man/man1/brindle-cli.1.gz)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
foreach(file ${expected})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Runs a command; it must end with code 0 and print nothing on stderr.
function(run_clean name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
    WORKING_DIRECTORY ${PREFIX}-home)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${name}: exit ${rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${PREFIX}-home/config)
file(GLOB_RECURSE before LIST_DIRECTORIES true ${PREFIX}/*)
foreach(program brindle-cli brindlewood)
  run_clean("${program} --version" ${PREFIX}/bin/${program} --version)
  if(NOT out STREQUAL "${program} ${VERSION}\n")
    message(FATAL_ERROR "${program} --version printed '${out}'")
  endif()
endforeach()
run_clean("brindle-cli --help" ${PREFIX}/bin/brindle-cli --help)

# The catalogue comes from the prefix: the folder the command runs in has none.
file(WRITE ${PREFIX}-home/small.ini
  "[Basic]\nName=Small\n[Map]\nTheater=SNOW\nX=3\nY=4\nWidth=30\nHeight=20\n")
run_clean("brindle-cli info" ${CMAKE_COMMAND} -E env --unset=XDG_RUNTIME_DIR
  ${PREFIX}/bin/brindle-cli info small.ini)
if(NOT out MATCHES "\"written\": \"SNOW\"")
  message(FATAL_ERROR "brindle-cli info printed ${out}")
endif()

# The editor runs for a moment (it stays open, so it is ended after the time): its options go
# to the user's folder, and the prefix is left as it was installed.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
    XDG_CONFIG_HOME=${PREFIX}-home/config HOME=${PREFIX}-home ${PREFIX}/bin/brindlewood
  WORKING_DIRECTORY ${PREFIX}-home TIMEOUT 5 OUTPUT_QUIET ERROR_QUIET)
file(GLOB_RECURSE options ${PREFIX}-home/config/*/init.dat)
if(NOT options)
  message(FATAL_ERROR "the editor made no options file in the user's folder")
endif()
file(GLOB_RECURSE after LIST_DIRECTORIES true ${PREFIX}/*)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the programs wrote into their prefix:\n${after}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
run_clean("desktop-file-validate" ${DESKTOP_FILE_VALIDATE}
  ${PREFIX}/share/applications/${id}.desktop)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
# --no-net: the web page and the screenshot are checked where they are published.
run_clean("appstreamcli validate" ${APPSTREAMCLI} validate --no-net
  ${PREFIX}/share/metainfo/${id}.metainfo.xml)
