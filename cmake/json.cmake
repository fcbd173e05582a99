# exercises_json_string(<text> <variable>): <text> as a JSON string, for
# the build and the scripts that write JSON (the page's site.json, the
# proof's result, the SPDX documents).
function(exercises_json_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
