# Writes a gzipped man page from a program's own help texts (run with cmake -P at build time):
#   -DPROGRAM=path -DNAME=kelvano -DSUMMARY=text -DVERSION=x.y.z -DDATE=yyyy-mm-dd
#   -DOUTPUT=path/NAME.1.gz [-DSEE_ALSO=other(1)]
# The page holds `PROGRAM --help`; when that text lists "Commands:", each command's
# `PROGRAM COMMAND --help` follows under COMMANDS.

function(run_help out)
  execute_process(COMMAND ${PROGRAM} ${ARGN} --help
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Help text as a block of roff lines kept as written.
function(roff_block out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  set(${out} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

run_help(general)
string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name_roff "${NAME}")
set(page ".TH ${title} 1 \"${DATE}\" \"Kelvano ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\n${name_roff} \\- ${SUMMARY}\n.SH DESCRIPTION\n")
roff_block(block "${general}")
string(APPEND page "${block}")

# The command names: the first word of each line under "Commands:" up to a blank line.
string(FIND "${general}" "\nCommands:\n" at)
if(at GREATER -1)
  math(EXPR at "${at} + 10")
  string(SUBSTRING "${general}" ${at} -1 rest)
  string(FIND "${rest}" "\n\n" end)
  string(SUBSTRING "${rest}" 0 ${end} rest)
  string(REGEX MATCHALL "\n  [a-z0-9-]+" commands "${rest}")
  string(APPEND page ".SH COMMANDS\n")
  foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    run_help(command_help ${command})
    string(REPLACE "-" "\\-" command_roff "${command}")
    roff_block(block "${command_help}")
    string(APPEND page ".SS \"${name_roff} ${command_roff}\"\n${block}")
  endforeach()
endif()
if(SEE_ALSO)
  string(REPLACE "-" "\\-" see_also "${SEE_ALSO}")
  string(APPEND page ".SH SEE ALSO\n.BR ${see_also}\n")
endif()

get_filename_component(dir "${OUTPUT}" DIRECTORY)
get_filename_component(plain "${OUTPUT}" NAME_WLE)
file(WRITE "${dir}/${plain}" "${page}")
# gzip -n: no name or time stamp in the file, so the page is the same at every build.
execute_process(COMMAND gzip -9nf "${dir}/${plain}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of ${dir}/${plain} failed")
endif()
