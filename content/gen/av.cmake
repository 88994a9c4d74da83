# Sounds, music and movies of the demo set, made at build time with GStreamer's
# own sources and encoders:
#   Resource/Sound/*.wav  PCM WAV (22050 Hz 16-bit mono; one 11025 Hz 8-bit)
#   Resource/Music/*.ogg  Ogg Vorbis loops
#   Resource/Movie/*.ogv  Ogg Theora, 128 x 128, 25 frames a second, no sound
# Vorbis and Theora decode with the base plugin set, which every install has.
find_program(MZ_GST_LAUNCH gst-launch-1.0)
if(NOT MZ_GST_LAUNCH)
  message(WARNING "gst-launch-1.0 not found (package gstreamer1.0-tools): no sounds, music or movies are made")
  return()
endif()

# mz_av_file(<path in the working folder> "<gst-launch pipeline>"), where
# @OUT@ in the pipeline is the file written. It is written under a temporary
# name and renamed, so a failed run leaves nothing that looks finished.
function(mz_av_file rel pipeline)
  set(out ${MZ_MADE_DIR}/${rel})
  get_filename_component(dir ${out} DIRECTORY)
  string(REPLACE "@OUT@" "${out}.part" pipeline "${pipeline}")
  separate_arguments(args UNIX_COMMAND "${pipeline}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${MZ_GST_LAUNCH} -q ${args}
    COMMAND ${CMAKE_COMMAND} -E rename ${out}.part ${out}
    DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Generating ${rel}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY MZ_AV_OUTPUTS ${out})
endfunction()

# mz_av_sound(<name> <milliseconds> "<source and filters, float mono at 22050 Hz>")
set(mz_av_float "audio/x-raw,format=F32LE,rate=22050,channels=1")
function(mz_av_sound name ms source)
  math(EXPR buffers "(${ms} + 9) / 10")
  string(REPLACE "@BUF@" "samplesperbuffer=220 num-buffers=${buffers}" source "${source}")
  mz_av_file(Resource/Sound/${name}.wav
    "${source} ! audioconvert ! audio/x-raw,format=S16LE,rate=22050,channels=1 ! wavenc ! filesink location=@OUT@")
endfunction()

set(lowpass "audiocheblimit mode=low-pass poles=4")
set(highpass "audiocheblimit mode=high-pass poles=4")
mz_av_sound(shot 60 "audiotestsrc wave=square freq=880 volume=0.25 @BUF@ ! ${mz_av_float}")
mz_av_sound(heavyshot 120 "audiotestsrc wave=saw freq=220 volume=0.35 @BUF@ ! ${mz_av_float}")
mz_av_sound(bomb 300 "audiotestsrc wave=white-noise volume=0.8 @BUF@ ! ${mz_av_float} ! ${lowpass} cutoff=700")
mz_av_sound(mbomb 700 "audiotestsrc wave=white-noise volume=0.9 @BUF@ ! ${mz_av_float} ! ${lowpass} cutoff=400 ! audioecho delay=90000000 intensity=0.5 feedback=0.4")
mz_av_sound(charbomb 1000 "audiotestsrc wave=pink-noise volume=0.9 @BUF@ ! ${mz_av_float} ! ${lowpass} cutoff=900 ! audioecho delay=120000000 intensity=0.6 feedback=0.5")
mz_av_sound(itemget 120 "audiotestsrc wave=sine freq=1320 volume=0.4 @BUF@ ! ${mz_av_float}")
mz_av_sound(flowstock 150 "audiotestsrc wave=triangle freq=660 volume=0.4 @BUF@ ! ${mz_av_float}")
mz_av_sound(jikiappear 400 "audiotestsrc wave=saw freq=330 volume=0.3 @BUF@ ! ${mz_av_float} ! audioecho delay=60000000 intensity=0.4 feedback=0.3")
mz_av_sound(cursordecide 80 "audiotestsrc wave=sine freq=1500 volume=0.35 @BUF@ ! ${mz_av_float}")
mz_av_sound(decide 150 "audiotestsrc wave=triangle freq=880 volume=0.4 @BUF@ ! ${mz_av_float}")
mz_av_sound(ng 250 "audiotestsrc wave=square freq=160 volume=0.3 @BUF@ ! ${mz_av_float}")
mz_av_sound(warningbeep 500 "audiotestsrc wave=square freq=600 volume=0.3 @BUF@ ! ${mz_av_float}")
mz_av_sound(swing 150 "audiotestsrc wave=white-noise volume=0.5 @BUF@ ! ${mz_av_float} ! ${highpass} cutoff=3000")
mz_av_sound(down 600 "audiotestsrc wave=saw freq=110 volume=0.35 @BUF@ ! ${mz_av_float} ! audioecho delay=80000000 intensity=0.4 feedback=0.4")
mz_av_sound(blade 200 "audiotestsrc wave=white-noise volume=0.6 @BUF@ ! ${mz_av_float} ! ${highpass} cutoff=1500 ! audioecho delay=30000000 intensity=0.4 feedback=0.2")
mz_av_sound(enemyshot 80 "audiotestsrc wave=square freq=520 volume=0.2 @BUF@ ! ${mz_av_float} ! ${lowpass} cutoff=2000")
mz_av_sound(charge 600 "audiotestsrc wave=saw freq=90 volume=0.3 @BUF@ ! ${mz_av_float} ! audioecho delay=50000000 intensity=0.5 feedback=0.5")
mz_av_sound(out 200 "audiotestsrc wave=sine freq=220 volume=0.4 @BUF@ ! ${mz_av_float}")
# Played looping by the noise overlay, so it is plain steady noise.
mz_av_sound(noise 1000 "audiotestsrc wave=pink-noise volume=0.25 @BUF@ ! ${mz_av_float}")
# The one 8-bit sound, at 11025 Hz, so that path of the sound unit is used.
mz_av_file(Resource/Sound/cursor.wav
  "audiotestsrc wave=square freq=1000 volume=0.2 samplesperbuffer=110 num-buffers=3 ! audio/x-raw,format=U8,rate=11025,channels=1 ! wavenc ! filesink location=@OUT@")

# mz_av_music(<name> <wave> <bass Hz> <note milliseconds, a multiple of 10>
# <note Hz>...): a melody of equal notes over one held bass note, one pass of
# the loop.
function(mz_av_music name wave bass noteMs)
  set(caps "audio/x-raw,format=F32LE,rate=44100,channels=1")
  math(EXPR noteBuffers "${noteMs} / 10")
  list(LENGTH ARGN count)
  math(EXPR total "${noteBuffers} * ${count}")
  set(p "audiomixer name=m ! audioconvert ! vorbisenc quality=0.4 ! oggmux ! filesink location=@OUT@ concat name=c ! m.")
  foreach(hz ${ARGN})
    string(APPEND p " audiotestsrc wave=${wave} freq=${hz} volume=0.25 samplesperbuffer=441 num-buffers=${noteBuffers} ! ${caps} ! c.")
  endforeach()
  string(APPEND p " audiotestsrc wave=sine freq=${bass} volume=0.2 samplesperbuffer=441 num-buffers=${total} ! ${caps} ! m.")
  mz_av_file(Resource/Music/${name}.ogg "${p}")
endfunction()

mz_av_music(title triangle 110 250 440 494 554 587 659 587 554 494 440 554 659 880 659 554 494 440)
mz_av_music(stage triangle 98 200 392 440 494 587 494 440 392 330 392 440 494 440 392 330 294 330 392 440 494 392)
mz_av_music(select sine 131 250 523 659 784 659 523 587 698 587 523 659 784 1047 784 659 587 523)
mz_av_music(stage2 square 87 200 349 392 440 523 440 392 349 294 349 392 440 523 587 523 440 392 349 294 262 294)
mz_av_music(ending triangle 98 400 392 330 294 262 294 330 392 440 392 330)
mz_av_music(boss saw 73 200 294 349 294 392 440 392 294 523 494 440 294 349 294 392 440 587 523 494 440 349)

# mz_av_movie(<name> "<videotestsrc properties>"): three seconds at 25 frames.
function(mz_av_movie name props)
  mz_av_file(Resource/Movie/${name}.ogv
    "videotestsrc ${props} num-buffers=75 ! video/x-raw,format=I420,width=128,height=128,framerate=25/1 ! theoraenc quality=40 ! oggmux ! filesink location=@OUT@")
endfunction()

mz_av_movie(movie1 "pattern=ball motion=wavy")
mz_av_movie(movie2 "pattern=smpte horizontal-speed=4")
mz_av_movie(movie3 "pattern=zone-plate kx2=20 ky2=20 kt=1")
mz_av_movie(movie4 "pattern=spokes horizontal-speed=2")
mz_av_movie(movie5 "pattern=circular horizontal-speed=3")

get_property(mz_av_outputs GLOBAL PROPERTY MZ_AV_OUTPUTS)
list(APPEND mz_content_outputs ${mz_av_outputs})
