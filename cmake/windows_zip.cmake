# Makes the Windows release archive (run with cmake -P): the programs, the README and the
# manual page as plain text with CR LF line ends, in one folder, zipped.
#   -D FOLDER=dir/lensmith-VERSION-windows -D ZIP=file.zip -D PROGRAMS="a.exe|b.exe"
#   -D README=README.md -D PAGE=lensmith.1 -D MANDOC=path
foreach(variable FOLDER ZIP PROGRAMS README PAGE MANDOC)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "windows_zip.cmake needs -D ${variable}=...")
    endif()
endforeach()

string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${PROGRAMS} ${README} DESTINATION ${FOLDER})

# The page in plain ASCII, without the overstrikes that make bold and underlined letters on a
# terminal; Notepad and every other Windows editor read CR LF line ends.
execute_process(COMMAND ${MANDOC} -T ascii ${PAGE}
                OUTPUT_VARIABLE text RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "mandoc cannot format ${PAGE}")
endif()
string(ASCII 8 backspace)
string(REGEX REPLACE "[^\n]${backspace}" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
get_filename_component(page_name ${PAGE} NAME_WE)
file(WRITE ${FOLDER}/${page_name}.txt "${text}")

get_filename_component(parent ${FOLDER} DIRECTORY)
get_filename_component(folder_name ${FOLDER} NAME)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${folder_name}
                WORKING_DIRECTORY ${parent} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot make ${ZIP}")
endif()
