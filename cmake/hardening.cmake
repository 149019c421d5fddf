# The hardening Debian builds its programs with: the relocations resolved and
# then made read-only at start-up (bind now, RELRO), the stack protector, and
# the checked forms of the C library's string and output functions (fortify),
# which need optimisation and are left to the sanitizers in their own builds.
include(CheckCXXSourceCompiles)

add_compile_options(-fstack-protector-strong)
add_link_options(-Wl,-z,now,-z,relro)

# Whether the optimised builds of this tree are fortified (the package test
# asks, to hold lintian's hardening notes against them).
set(QUORVEN_FORTIFY $<AND:$<NOT:$<BOOL:${QUORVEN_SANITIZE}>>,$<NOT:$<BOOL:${QUORVEN_FUZZ}>>,$<CONFIG:Release,RelWithDebInfo,MinSizeRel>>)
if(NOT QUORVEN_SANITIZE AND NOT QUORVEN_FUZZ)
  # A compiler that sets a level of its own (Ubuntu's) keeps it: defining it
  # again would only warn.
  set(CMAKE_REQUIRED_FLAGS -O2)
  check_cxx_source_compiles("#ifndef _FORTIFY_SOURCE\n#error none\n#endif\nint main() {}" QUORVEN_FORTIFY_PREDEFINED)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT QUORVEN_FORTIFY_PREDEFINED)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
endif()
