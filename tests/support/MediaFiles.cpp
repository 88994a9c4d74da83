/*
 * Makes small media fixtures by running a GStreamer pipeline, given as text, until end of stream
 * into a per-process temporary name that finish renames into place only on success.
 * HasElementFactory asks the registry for a factory, and AudioOutputRanks drops the rank of audio
 * sinks that keep refuses to none, restoring each saved rank in its destructor.
 */
#include "tests/support/MediaFiles.h"

#include <gst/gst.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Test processes share their working folder and run in parallel, so each
// file is written under a private name and renamed into place whole.
std::string privateName(const std::string& path)
{
    // For example a.ogg in process 1234 becomes a.ogg.1234.part, the name the pipelines and
    // MakeGarbageFile write to.
    return path + "." + std::to_string(getpid()) + ".part";
}

bool finish(bool ok, const std::string& path)
{
    std::string part = privateName(path);
    // rename replaces the target in one step, so a parallel reader sees either no file or a whole
    // one; on failure the partial file is removed.
    if (ok) ok = rename(part.c_str(), path.c_str()) == 0;
    else std::remove(part.c_str());
    return ok;
}

bool runToEnd(const std::string& description)
{
    // gst_init may be called repeatedly, so every helper starts GStreamer itself.
    gst_init(nullptr, nullptr);
    GError* err = nullptr;
    GstElement* p = gst_parse_launch(description.c_str(), &err);
    if (err) {
        fprintf(stderr, "fixture pipeline: %s\n", err->message);
        g_error_free(err);
        if (p) gst_object_unref(p);
        return false;
    }
    gst_element_set_state(p, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(p);
    // Waits up to 20 seconds for end of stream or an error; only end of stream counts as success,
    // and a timeout leaves m null.
    GstMessage* m = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND,
                                               static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool ok = m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS;
    if (m) gst_message_unref(m);
    gst_object_unref(bus);
    gst_element_set_state(p, GST_STATE_NULL);
    gst_object_unref(p);
    return ok;
}

}  // namespace

bool MakeTestMovie(const std::string& path, int width, int height, int frames)
{
    return finish(runToEnd("videotestsrc pattern=ball num-buffers=" + std::to_string(frames) +
                           " ! video/x-raw,format=I420,framerate=25/1,width=" + std::to_string(width) +
                           ",height=" + std::to_string(height) + " ! theoraenc ! oggmux ! filesink location=\"" +
                           privateName(path) + "\""),
                  path);
}

bool MakeTestMusic(const std::string& path, int ms)
{
    // Buffers of 10 ms at 44100 Hz.
    int buffers = (ms + 9) / 10;
    // For example ms 25 gives (25 + 9) / 10 = 3 buffers, 30 ms of tone.
    return finish(runToEnd("audiotestsrc wave=sine samplesperbuffer=441 num-buffers=" + std::to_string(buffers) +
                           " ! audio/x-raw,rate=44100,channels=1 ! audioconvert ! vorbisenc ! oggmux ! "
                           "filesink location=\"" +
                           privateName(path) + "\""),
                  path);
}

bool MakeGarbageFile(const std::string& path)
{
    FILE* f = fopen(privateName(path).c_str(), "wb");
    if (!f) return false;
    for (int i = 0; i < 4096; ++i) fputc((i * 7919) & 0xFF, f);
    return finish(fclose(f) == 0, path);
}

bool HasElementFactory(const std::string& factory)
{
    gst_init(nullptr, nullptr);
    GstElementFactory* found = gst_element_factory_find(factory.c_str());
    if (found) gst_object_unref(found);
    return found != nullptr;
}

AudioOutputRanks::AudioOutputRanks(const std::function<bool(const std::string& factory)>& keep)
{
    gst_init(nullptr, nullptr);
    GList* all = gst_registry_get_feature_list(gst_registry_get(), GST_TYPE_ELEMENT_FACTORY);
    for (GList* item = all; item; item = item->next) {
        auto* feature = GST_PLUGIN_FEATURE(item->data);
        const gchar* klass = gst_element_factory_get_metadata(GST_ELEMENT_FACTORY(feature), GST_ELEMENT_METADATA_KLASS);
        // Skipped: factories without class metadata, those whose class lacks Sink or Audio, and
        // those keep accepts.
        if (!klass || !strstr(klass, "Sink") || !strstr(klass, "Audio") || keep(GST_OBJECT_NAME(feature))) continue;
        // A reference is held with the old rank so the destructor can restore the rank after the
        // list is freed.
        m_saved.emplace_back(GST_PLUGIN_FEATURE(gst_object_ref(feature)), gst_plugin_feature_get_rank(feature));
        gst_plugin_feature_set_rank(feature, GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(all);
}

AudioOutputRanks::~AudioOutputRanks()
{
    for (auto& [feature, rank] : m_saved) {
        gst_plugin_feature_set_rank(feature, rank);
        gst_object_unref(feature);
    }
}
