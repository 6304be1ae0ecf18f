# The installed layout: programs in bin, the calculator library in the
# multiarch library folder, pages and sample databases under share. The
# programs find their parts relative to their own folder, so an installed tree
# works under any prefix; the generated install_layout.h tells them where.

# The multiarch library folder under every prefix, not only /usr, so the
# relative paths below hold wherever the tree is installed. A plain "lib" is
# GNUInstallDirs' own choice for other prefixes (possibly cached by a package
# that included it earlier), so it gives way too.
if(CMAKE_LIBRARY_ARCHITECTURE
   AND (NOT DEFINED CMAKE_INSTALL_LIBDIR OR CMAKE_INSTALL_LIBDIR STREQUAL "lib"))
  set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}"
    CACHE PATH "Object code libraries (LIBDIR)" FORCE)
endif()
include(GNUInstallDirs)

set(BAZI_APP_ID org.yalvik.BaziQuery)
set(BAZI_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/bazi-query)
file(RELATIVE_PATH BAZI_LIBRARY_FROM_PROGRAM
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
file(RELATIVE_PATH BAZI_DATA_FROM_PROGRAM
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${BAZI_INSTALL_DATADIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/install_layout.h.in
  ${CMAKE_BINARY_DIR}/generated/install_layout.h @ONLY)
add_library(bazi_install_layout INTERFACE)
target_include_directories(bazi_install_layout INTERFACE ${CMAKE_BINARY_DIR}/generated)
