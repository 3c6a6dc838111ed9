# Writes the man page wayfrel.1 and wayfrel.1.gz from the program's own help:
# help2man turns `wayfrel --help` and `--version` into the page, and each
# command's `--help` follows in a section of its own, as printed.
#   cmake -DWAYFREL=<program> -DCOMMANDS=convert|solve -DNAME=<one line>
#         -DOUTPUT=<dir>/wayfrel.1 -P man_page.cmake
foreach(var WAYFREL COMMANDS NAME OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "man_page.cmake: ${var} is not set")
  endif()
endforeach()

set(include_file "${OUTPUT}.include")
set(include_text "")
string(REPLACE "|" ";" commands "${COMMANDS}")
foreach(command IN LISTS commands)
  execute_process(COMMAND "${WAYFREL}" ${command} --help
                  OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "`wayfrel ${command} --help` failed: ${status}")
  endif()
  # The text stays as printed: no fill, and nothing in it read as a request,
  # an escape or (for help2man) a section heading.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REPLACE "-" "\\-" help "${help}")
  string(REGEX REPLACE "\n$" "" help "${help}")
  string(REPLACE "\n" "\n\\&" help "${help}")
  string(TOUPPER "${command}" heading)
  string(APPEND include_text "[WAYFREL ${heading}]\n.nf\n\\&${help}\n.fi\n\n")
endforeach()
file(WRITE "${include_file}" "${include_text}")

# UTF-8 throughout, so that help2man and preconv read the Chinese texts whole.
set(ENV{LC_ALL} C.UTF-8)
execute_process(
  COMMAND help2man --no-info --no-discard-stderr --locale=C.UTF-8 --section=1 "--name=${NAME}"
          "--include=${include_file}" "${WAYFREL}"
  OUTPUT_FILE "${OUTPUT}.utf8" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed: ${status}")
endif()
# groff reads Latin-1 unless told; escaping every other character makes the
# page render the same under `man` and under plain groff.
execute_process(COMMAND preconv -r -e UTF-8 "${OUTPUT}.utf8"
                OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "preconv failed: ${status}")
endif()
execute_process(COMMAND gzip -n -9 -c "${OUTPUT}"
                OUTPUT_FILE "${OUTPUT}.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed: ${status}")
endif()
file(REMOVE "${include_file}" "${OUTPUT}.utf8")
