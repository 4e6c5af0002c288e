# Makes the Windows release archive (run with cmake -P): in one folder, the programs, the
# README for Windows and the licence as text files, every manual page as plain text, the
# examples in examples/ and the further shipped files as they are; then zips the folder. The
# texts get CR LF line ends, which Notepad and every other Windows editor read. No entry
# records an owner, every mode is fixed, the entries are sorted by name and, with
# SOURCE_DATE_EPOCH in the environment, every entry carries that time, so that the same
# inputs make the same bytes whoever packs them, wherever and under whatever umask.
#   cmake -D FOLDER=dir/lensmith-VERSION-windows -D ZIP=file.zip -D INPUTS=inputs.cmake
#         -P windows_zip.cmake
# INPUTS sets PROGRAMS, PAGES, EXAMPLES and FILES (lists with "|" between the paths), README
# (the README for Windows), LICENSE, MANDOC, STRIP (MinGW-w64's strip, which packs the
# programs without their symbols) and ZIP_TOOL (Info-ZIP's zip).
foreach(variable FOLDER ZIP INPUTS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "windows_zip.cmake needs -D ${variable}=...")
    endif()
endforeach()
include(${INPUTS})
foreach(list PROGRAMS PAGES EXAMPLES FILES)
    string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

# Writes TEXT to the file NAME of the folder with CR LF line ends.
function(WriteWindowsText name text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${FOLDER}/${name} "${text}")
endfunction()

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER} ${FOLDER}/examples)
file(COPY ${FILES} DESTINATION ${FOLDER})
foreach(program IN LISTS PROGRAMS)
    get_filename_component(name ${program} NAME)
    execute_process(COMMAND ${STRIP} -o ${FOLDER}/${name} ${program} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${STRIP} cannot strip ${program}")
    endif()
endforeach()
file(COPY ${EXAMPLES} DESTINATION ${FOLDER}/examples)
file(READ ${README} text)
WriteWindowsText(README.txt "${text}")
file(READ ${LICENSE} text)
WriteWindowsText(LICENSE.txt "${text}")

# Each page in plain ASCII, without the overstrikes that make bold and underlined letters on
# a terminal.
string(ASCII 8 backspace)
foreach(page IN LISTS PAGES)
    execute_process(COMMAND ${MANDOC} -T ascii ${page}
                    OUTPUT_VARIABLE text RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "mandoc cannot format ${page}")
    endif()
    string(REGEX REPLACE "[^\n]${backspace}" "" text "${text}")
    get_filename_component(page_name ${page} NAME_WE)
    WriteWindowsText(${page_name}.txt "${text}")
endforeach()

# zip records no owner with -X, and its times are those of the files in UTC.
include(${CMAKE_CURRENT_LIST_DIR}/package_tree.cmake)
SettleTree(${FOLDER})
get_filename_component(parent ${FOLDER} DIRECTORY)
file(GLOB_RECURSE entries RELATIVE ${parent} ${FOLDER}/*)
list(SORT entries)
file(REMOVE ${ZIP})
execute_process(COMMAND ${ZIP_TOOL} -X -D -9 -q ${ZIP} -- ${entries}
                WORKING_DIRECTORY ${parent} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot make ${ZIP}")
endif()
