# Stages one archive's source folder and packs it (run with cmake -P).
#
#   -DSRC=<source folder>  -DSTAGE=<staging folder>  -DOUT=<archive file>
#   -DTEXTSBIN=<textsbin>  -DUTF16TEXT=<utf16text>   -DKQPPAK=<KQPPak>
#
# The staging folder is made anew, so a source that was removed leaves
# nothing behind.  Every source file is staged under its relative path:
#   NAME.bin.utf8  ->  NAME.bin   texts.bin compiled by textsbin
#   NAME.utf8      ->  NAME       UTF-16LE text with CR line ends (utf16text)
#   anything else  ->  copied as it is
# A missing source folder gives an empty archive.  Every staged file gets
# the same fixed date, so the entries' dates do not follow the checkout.
cmake_minimum_required(VERSION 3.25)

foreach(var SRC STAGE OUT TEXTSBIN UTF16TEXT KQPPAK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stage_archive.cmake: ${var} is not set")
  endif()
endforeach()

# 2024-01-01 12:00:00 UTC.
set(fixed_date "@1704110400")

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")

set(files "")
if(IS_DIRECTORY "${SRC}")
  file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*")
endif()
list(SORT files)

set(staged "")
foreach(rel IN LISTS files)
  get_filename_component(leaf "${rel}" NAME)
  if(leaf MATCHES "^\\.")
    continue()  # .gitkeep and editor files
  endif()
  set(in "${SRC}/${rel}")
  set(cmd "")
  if(rel MATCHES "^(.*\\.bin)\\.utf8$")
    set(out "${STAGE}/${CMAKE_MATCH_1}")
    set(cmd "${TEXTSBIN}" build -o "${out}" "${in}")
  elseif(rel MATCHES "^(.*)\\.utf8$")
    set(out "${STAGE}/${CMAKE_MATCH_1}")
    set(cmd "${UTF16TEXT}" "${in}" "${out}")
  else()
    set(out "${STAGE}/${rel}")
  endif()
  get_filename_component(out_dir "${out}" DIRECTORY)
  file(MAKE_DIRECTORY "${out_dir}")
  if(cmd)
    execute_process(COMMAND ${cmd} RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "Cannot stage ${in}: ${err}")
    endif()
  else()
    file(COPY_FILE "${in}" "${out}" RESULT rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "Cannot stage ${in}: ${rc}")
    endif()
  endif()
  list(APPEND staged "${out}")
endforeach()

# The dates, a few hundred files to a call.
list(LENGTH staged count)
set(at 0)
while(at LESS count)
  list(SUBLIST staged ${at} 400 batch)
  execute_process(COMMAND touch -h -d "${fixed_date}" ${batch} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Cannot set the dates of the files staged in ${STAGE}")
  endif()
  math(EXPR at "${at} + 400")
endwhile()

get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(COMMAND "${KQPPAK}" -filename "${OUT}" -make "${STAGE}" -nowait
                RESULT_VARIABLE rc OUTPUT_VARIABLE screen ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "KQPPak could not pack ${STAGE} into ${OUT}: ${err}")
endif()
