# Every part the README promises (the Designer plugin, the Debian packages, the tests)
# is built when its tools are there. A part left out is a warning on a developer's
# machine and an error under CI (CI=true), where a missing development package must
# not quietly shrink what is built and tested.
function(veltaro_part_missing part reason)
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "${part} cannot be built: ${reason}")
  else()
    message(WARNING "${part} is not built: ${reason}")
  endif()
endfunction()
