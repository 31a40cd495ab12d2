# Writes the manual page from the game's own --help text, so the two never
# disagree. Run at build time:
#   cmake -DSNIPER=path/to/sniper -DOUT=sniper.6 -DVERSION=x.y -P make_man.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${SNIPER} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "sniper --help failed (${rc})")
endif()

# roff: a backslash is \e, a dash in an option is \-, and a line may not start with . or '.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(synopsis "")
set(description "")
set(options "")
set(after "")
set(section description)
foreach(line IN LISTS lines)
  if(line MATCHES "^usage: sniper (.*)$")
    roff_escape("${CMAKE_MATCH_1}" rest)
    set(synopsis ".B sniper\n${rest}\n")
  elseif(line STREQUAL "options:")
    set(section options)
  elseif(section STREQUAL "options" AND line MATCHES "^  (--[^ ]+( [A-Z]+)?) +(.*)$")
    # "  --prefs PATH           the progress store ..."
    set(both "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_3}")
    string(REGEX MATCH "^--[^ ]+" flag "${both}")
    string(REGEX REPLACE "^--[^ ]+ ?" "" arg "${both}")
    roff_escape("${flag}" flag)
    roff_escape("${text}" text)
    if(NOT arg STREQUAL "")
      string(APPEND options ".TP\n.BI \"${flag} \" ${arg}\n${text}\n")
    else()
      string(APPEND options ".TP\n.B ${flag}\n${text}\n")
    endif()
  elseif(section STREQUAL "options" AND line MATCHES "^      +(.*)$")
    roff_escape("${CMAKE_MATCH_1}" text)
    string(APPEND options "${text}\n")
  elseif(line STREQUAL "")
    if(section STREQUAL "options" AND NOT options STREQUAL "")
      set(section after)
    elseif(section STREQUAL "description" AND NOT description STREQUAL "")
      string(APPEND description ".PP\n")
    endif()
  else()
    roff_escape("${line}" text)
    if(section STREQUAL "after")
      string(APPEND after "${text}\n")
    else()
      string(APPEND description "${text}\n")
    endif()
  endif()
endforeach()

file(WRITE ${OUT}
".TH SNIPER 6 \"\" \"sniper ${VERSION}\" \"Games\"
.SH NAME
sniper \\- a sniper game of thirty missions over a 3D town
.SH SYNOPSIS
${synopsis}.SH DESCRIPTION
${description}.SH OPTIONS
${options}.SH EXIT STATUS
${after}.SH FILES
.TP
.I $XDG_DATA_HOME/sniper/prefs.sqlite
the progress store (else
.IR ~/.local/share/sniper/prefs.sqlite );
one copy of the game at a time may hold it
.TP
.I $XDG_DATA_HOME/sniper/settings.ini
the settings
.TP
.I ${DATADIR}/data/missions
the missions
.SH ENVIRONMENT
.TP
.B SNIPER_DATA_DIR
a folder holding
.I data/missions
to play instead of the installed one
")
