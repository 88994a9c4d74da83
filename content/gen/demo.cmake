# The title's attract demo, "SaveData/DemoData.rnk", made from a pattern.
add_executable(mz_gen_demo ${CMAKE_CURRENT_SOURCE_DIR}/tools/GenDemo.cpp)
add_custom_command(OUTPUT ${MZ_MADE_DIR}/SaveData/DemoData.rnk
  COMMAND mz_gen_demo ${MZ_MADE_DIR}
  DEPENDS mz_gen_demo
  COMMENT "Generating the attract demo")
list(APPEND mz_content_outputs ${MZ_MADE_DIR}/SaveData/DemoData.rnk)
