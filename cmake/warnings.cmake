# Warnings for the project's own code, by compiler. CMAKE_COMPILE_WARNING_AS_ERROR
# (set by the presets from the environment variable CI) turns them into
# errors with every compiler.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT MSVC)
  set(EXERCISES_WARNINGS
      -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
      -Wold-style-cast -Wformat=2 -Wnull-dereference)
elseif(MSVC)
  # clang-cl lands here too. strerror and getenv are standard C; MSVC's
  # advice to use its own variants instead is turned off.
  set(EXERCISES_WARNINGS /W4 /permissive- /D_CRT_SECURE_NO_WARNINGS)
else()
  set(EXERCISES_WARNINGS)
endif()

function(exercises_warnings target)
  target_compile_options(${target} PRIVATE ${EXERCISES_WARNINGS})
endfunction()
