# Writes SHA256SUMS beside the packages of this version in DIR (run with cmake -P), in the
# form sha256sum -c reads:  cmake -D DIR=build -D VERSION=1.32 -P package_sums.cmake
file(GLOB packages RELATIVE ${DIR}
     ${DIR}/lensmith_${VERSION}_*.deb ${DIR}/lensmith-${VERSION}-*.tar.gz
     ${DIR}/lensmith-${VERSION}-windows.zip)
list(SORT packages)
set(sums "")
foreach(package IN LISTS packages)
    file(SHA256 ${DIR}/${package} sum)
    string(APPEND sums "${sum}  ${package}\n")
endforeach()
file(WRITE ${DIR}/SHA256SUMS "${sums}")
list(JOIN packages ", " names)
message(STATUS "Checksums of ${names} written to ${DIR}/SHA256SUMS")
