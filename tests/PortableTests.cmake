# The unit tests of the standard-C++ libraries, for a build without Qt (KW_PORTABLE_ONLY, the
# Windows cross build run under wine). The same sources as the normal build's; tests of the
# program, the SDK tools or the window stay with the normal build.
set(KW_TESTS ${CMAKE_CURRENT_SOURCE_DIR})
kw_add_gtest(common_tests SOURCES ${KW_TESTS}/common/FormatTest.cpp ${KW_TESTS}/common/PathsTest.cpp
             ${KW_TESTS}/common/ReplacingFileTest.cpp ${KW_TESTS}/common/TextWriterTest.cpp
             LIBS kw_common)
kw_add_gtest(ArchivesTest
  SOURCES ${KW_TESTS}/archives/ChecksumsTest.cpp ${KW_TESTS}/archives/ArchiveReadTest.cpp
          ${KW_TESTS}/archives/DamagedArchiveTest.cpp ${KW_TESTS}/archives/EntryGlobTest.cpp
          ${KW_TESTS}/archives/EntryNamesTest.cpp ${KW_TESTS}/archives/ExtractTest.cpp
  LIBS kw_archives)
kw_add_gtest(smdtools_tests
  SOURCES ${KW_TESTS}/smdtools/SmdSummaryTest.cpp ${KW_TESTS}/smdtools/SmdLineReaderTest.cpp
          ${KW_TESTS}/smdtools/SmdReplaceTest.cpp ${KW_TESTS}/smdtools/SmdInfoTest.cpp
  LIBS kw_smdtools)
target_compile_definitions(smdtools_tests PRIVATE KW_SMD_FIXTURES="${KW_TESTS}/smdtools/data")
foreach(area IN ITEMS loader mesh anim work qc flex)
  file(GLOB sources CONFIGURE_DEPENDS ${KW_TESTS}/decompiler/${area}/*Test.cpp)
  list(FILTER sources EXCLUDE REGEX "/Real[^/]*Test\\.cpp$")
  kw_add_gtest(decompiler_${area}_tests SOURCES ${sources} LIBS kw_decompiler)
endforeach()
