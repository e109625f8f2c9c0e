#!/usr/bin/env python3
"""The documented commands' help and their clear failures: each refusal is one line and a
non-zero exit, never a traceback or a failure much later.

    test_commands.py JAVA JAR"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RUN_MAIN_JOB = os.path.join(ROOT, "tools", "run_main_job.py")
SCENARIOS = os.path.join(ROOT, "tools", "scenarios")
JAVA, JAR = sys.argv[1], os.path.abspath(sys.argv[2])
BAD_USAGE = 2


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=60, **options)


class HelpTest(unittest.TestCase):
    def test_each_command_prints_its_usage_and_does_nothing_else(self):
        for command in (["bash", "tools/build_and_run.sh", "--help"], ["bash", "tools/build_and_test.sh", "--help"],
                        [sys.executable, RUN_MAIN_JOB, "--help"],
                        [JAVA, "-cp", JAR, "org.gameengine.host.DesktopHost", "--help"]):
            with self.subTest(command=command[1]):
                done = run(command, cwd=ROOT)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn("usage:", done.stdout)
                self.assertEqual(done.stderr, "")


class MainJobRefusalTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        # A build folder the library belongs to, made with the default server address.
        build = self.folder.name
        os.makedirs(os.path.join(build, "jni"))
        self.library = os.path.join(build, "jni", "libgame.so")
        with open(os.path.join(build, "CMakeCache.txt"), "w", encoding="utf-8") as cache:
            cache.write("GAME_SERVER_BASE_URL:STRING=https://localhost:8443\nGAME_SERVER_API_PASSWORD:STRING=Gs7pQ2xL\n")

    def tearDown(self):
        self.folder.cleanup()

    def main_job(self, base_url, scenario=os.path.join(SCENARIOS, "start.scenario")):
        return run([sys.executable, RUN_MAIN_JOB, "--java", JAVA, "--jar", JAR, "--library", self.library,
                    "--assets", os.path.join(ROOT, "assets"), "--scenario", scenario, "--base-url", base_url,
                    "--ca-bundle", os.path.join(self.folder.name, "ca.pem"), "--api-user", "velto_plimbo"],
                   cwd=self.folder.name)

    def assertRefused(self, done, words):
        self.assertEqual(done.returncode, BAD_USAGE, done.stderr)
        self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)
        self.assertIn(words, done.stderr)
        self.assertNotIn("Traceback", done.stderr)

    def test_a_server_address_it_cannot_serve_is_one_line(self):
        cases = [("localhost:8443", "is not a URL"), ("nonsense", "is not a URL"),
                 ("http://localhost:8443", "https only"), ("https://localhost:99999", "the port is not a number"),
                 ("https://localhost:x", "the port is not a number"),
                 ("https://game.example.com:8443", "not on this machine"),
                 ("https://localhost:9443", "not on the port of the build's")]
        for base_url, words in cases:
            with self.subTest(base_url=base_url):
                self.assertRefused(self.main_job(base_url), words)

    def test_a_scenario_header_it_cannot_provide_is_one_line(self):
        cases = [("#@ settings no_such_file.json\nquit\n", "no settings file"),
                 ("#@ environment GAME_START_PLAY_SCREEN\nquit\n", "expected"),
                 ("#@ weather sunny\nquit\n", "expected")]
        for text, words in cases:
            with self.subTest(header=text.splitlines()[0]):
                scenario = os.path.join(self.folder.name, "needs.scenario")
                with open(scenario, "w", encoding="utf-8") as f:
                    f.write(text)
                self.assertRefused(self.main_job("https://localhost:8443", scenario), words)


class VerdictTest(unittest.TestCase):
    def test_the_last_line_says_whether_the_end_was_reached_and_where_the_story_is(self):
        sys.path.insert(0, os.path.join(ROOT, "tools"))
        import run_main_job
        cases = [("> snapshot a/1.png\n  wrote a/1.png\n  wrote a/2.png\nend: 120 frames\n", 0,
                  "road.scenario reached its end (120 frames)", "2 pictures in "),
                 ("> expect X\nFAIL: line 18: the last dump does not contain: X\n", 1,
                  "road.scenario did not reach its end: FAIL: line 18: the last dump does not contain: X", None),
                 ("", 2, "did not reach its end: the host stopped with exit 2", None)]
        with tempfile.TemporaryDirectory() as folder:
            for text, returncode, said, pictures in cases:
                with self.subTest(said=said):
                    trace = os.path.join(folder, "trace.txt")
                    with open(trace, "w", encoding="utf-8") as f:
                        f.write(text)
                    line = run_main_job.verdict("tools/scenarios/road.scenario", trace, returncode)
                    self.assertIn(said, line)
                    self.assertIn("trace " + trace, line)
                    if pictures:
                        self.assertIn(pictures + os.path.join(os.getcwd(), "a"), line)
                    else:
                        self.assertNotIn("pictures", line)


class HostTest(unittest.TestCase):
    def test_no_assets_folder_stops_the_host_at_once(self):
        with tempfile.TemporaryDirectory() as folder:
            missing = os.path.join(folder, "no-assets")
            done = run([JAVA, "-cp", JAR, "org.gameengine.host.DesktopHost", "--lib", os.path.join(folder, "libgame.so"),
                        "--assets", missing, "--scenario", os.path.join(SCENARIOS, "start.scenario")], cwd=folder)
            self.assertEqual(done.returncode, BAD_USAGE, done.stderr)
            self.assertEqual(done.stderr.strip(), "DesktopHost: no assets folder " + missing)


class CertificatesTest(unittest.TestCase):
    def test_a_relative_certificate_folder_lies_in_the_working_directory(self):
        sys.path.insert(0, os.path.join(ROOT, "tools", "stand_in_server"))
        import certificates
        with tempfile.TemporaryDirectory() as folder:
            before = os.getcwd()
            os.chdir(folder)
            try:
                files = certificates.make_certificates(os.path.join("run", "certs"))
            finally:
                os.chdir(before)
            self.assertEqual(files.ca_certificate, os.path.join(folder, "run", "certs", "ca.pem"))
            for path in (files.ca_certificate, files.server_certificate, files.server_key):
                self.assertTrue(os.path.isfile(path), path)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
