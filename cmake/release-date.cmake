# From EXERCISES_RELEASE_DATE (YYYY-MM-DD), the same day as RFC 2822 wants
# it, for the Debian changelog: EXERCISES_RELEASE_DATE_RFC2822, such as
# "Fri, 11 Dec 2026 00:00:00 +0000". The weekday by Sakamoto's method.
if(NOT EXERCISES_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "EXERCISES_RELEASE_DATE must be YYYY-MM-DD")
endif()
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "1${CMAKE_MATCH_2} - 100")
math(EXPR day "1${CMAKE_MATCH_3} - 100")
set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR index "${month} - 1")
list(GET offsets ${index} offset)
set(y ${year})
if(month LESS 3)
  math(EXPR y "${y} - 1")
endif()
math(EXPR weekday
     "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday_name)
list(GET months ${index} month_name)
set(EXERCISES_RELEASE_DATE_RFC2822
    "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000")
