# The JDK for the JNI support, the Java stand-ins and the desktop host. Without JAVA_HOME
# (cache variable or environment) the JDK is the one whose javac is on the PATH.
find_package(Java 17 REQUIRED COMPONENTS Runtime Development)
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  get_filename_component(_javac_real "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(_jdk_bin "${_javac_real}" DIRECTORY)
  get_filename_component(_jdk_home "${_jdk_bin}" DIRECTORY)
  set(JAVA_HOME "${_jdk_home}" CACHE PATH "The JDK to build the JNI code against")
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)
