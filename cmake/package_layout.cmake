# Run by cpack on the staged install tree before it builds the package: the
# program and its manual page go where Debian puts a game's, the program loses
# the sections Debian strips, the manual page and the changelog are compressed
# as Debian asks (gzip -9n: the best compression, no name or time inside), the
# machine-readable copyright file stands for the licence, and lintian is told
# why the one tag it would give does not apply (debian/lintian-overrides).
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/${CPACK_QUORVEN_DOCDIR})
set(manuals ${root}/${CPACK_QUORVEN_MANDIR})

# Makes the folder as a package's folders are: rwxr-xr-x.
function(package_folder folder)
  file(MAKE_DIRECTORY ${folder})
  file(CHMOD ${folder} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                             WORLD_READ WORLD_EXECUTE)
endfunction()

# Writes `from` compressed to `to`, rw-r--r--; stops cpack when gzip fails.
function(package_gzip from to)
  execute_process(COMMAND gzip -9n -c ${from} OUTPUT_FILE ${to} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${from}: ${status}")
  endif()
  file(CHMOD ${to} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# Writes `from` to `to`, rw-r--r--.
function(package_copy from to)
  file(COPY_FILE ${from} ${to})
  file(CHMOD ${to} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

package_folder(${root}/games)
file(RENAME ${root}/${CPACK_QUORVEN_BINDIR}/quorven ${root}/games/quorven)
file(GLOB left ${root}/${CPACK_QUORVEN_BINDIR}/*)
if(NOT left)
  file(REMOVE_RECURSE ${root}/${CPACK_QUORVEN_BINDIR})
endif()
execute_process(COMMAND ${CPACK_QUORVEN_STRIP} --remove-section=.comment --remove-section=.note ${root}/games/quorven
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CPACK_QUORVEN_STRIP} ${root}/games/quorven: ${status}")
endif()

file(REMOVE_RECURSE ${manuals}/man1)
package_folder(${manuals}/man6)
package_gzip(${CPACK_QUORVEN_GAMES_MANUAL} ${manuals}/man6/quorven.6.gz)
# The purse's format stays in section 5, its page naming quorven(6).
file(REMOVE ${manuals}/man5/quorven-purse.5)
package_gzip(${CPACK_QUORVEN_GAMES_PURSE_MANUAL} ${manuals}/man5/quorven-purse.5.gz)

package_gzip(${CPACK_QUORVEN_SOURCE_DIR}/debian/changelog ${doc}/changelog.Debian.gz)
file(REMOVE ${doc}/LICENSE)
package_copy(${CPACK_QUORVEN_SOURCE_DIR}/debian/copyright ${doc}/copyright)

package_folder(${root}/share/lintian)
package_folder(${root}/share/lintian/overrides)
package_copy(${CPACK_QUORVEN_SOURCE_DIR}/debian/lintian-overrides ${root}/share/lintian/overrides/quorven)
