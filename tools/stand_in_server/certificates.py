"""Throw-away test CA and server certificate, made with the openssl command.

Nothing here is meant to outlive one run: the keys have no passphrase, the
certificates are valid for two days, and the files land in a directory the
caller names (or a temporary one it removes afterwards).
"""

import ipaddress
import os
import secrets
import subprocess


class CertificateError(RuntimeError):
    pass


def _run_openssl(arguments, directory):
    try:
        result = subprocess.run(["openssl"] + arguments, cwd=directory,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                stdin=subprocess.DEVNULL, timeout=60, check=False)
    except FileNotFoundError as error:
        raise CertificateError("the openssl command is not installed") from error
    except subprocess.TimeoutExpired as error:
        raise CertificateError("openssl did not finish within 60 seconds") from error
    if result.returncode != 0:
        message = result.stderr.decode("utf-8", "replace").strip()
        raise CertificateError("openssl %s failed: %s" % (arguments[0], message))


def _key_arguments(key_type):
    if key_type == "rsa":
        return ["-newkey", "rsa:2048"]
    if key_type == "ec":
        return ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1"]
    raise CertificateError("unknown key type %r (use ec or rsa)" % key_type)


def _subject_alt_name(hosts):
    entries = []
    for host in hosts:
        try:
            ipaddress.ip_address(host)
            entries.append("IP:" + host)
        except ValueError:
            entries.append("DNS:" + host)
    return ",".join(entries)


def _restrict(path):
    os.chmod(path, 0o600)


class CertificateFiles:
    def __init__(self, directory):
        self.directory = directory
        self.ca_certificate = os.path.join(directory, "ca.pem")
        self.ca_key = os.path.join(directory, "ca.key")
        self.server_certificate = os.path.join(directory, "server.pem")
        self.server_key = os.path.join(directory, "server.key")
        self.server_request = os.path.join(directory, "server.csr")
        self.extensions = os.path.join(directory, "server.ext")


def make_certificates(directory, hosts=("localhost", "127.0.0.1"), key_type="ec"):
    """Writes ca.pem, ca.key, server.pem and server.key into directory."""
    if not hosts:
        raise CertificateError("the server certificate needs at least one host name")
    # openssl runs inside the directory: the files' names must not be relative to somewhere else.
    directory = os.path.abspath(directory)
    os.makedirs(directory, exist_ok=True)
    files = CertificateFiles(directory)
    key_arguments = _key_arguments(key_type)

    _run_openssl(["req", "-x509", "-nodes"] + key_arguments + [
        "-keyout", files.ca_key, "-out", files.ca_certificate, "-days", "2",
        "-subj", "/O=Stand-in Game Server/CN=Stand-in Test CA",
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign"], directory)
    _restrict(files.ca_key)

    _run_openssl(["req", "-new", "-nodes"] + key_arguments + [
        "-keyout", files.server_key, "-out", files.server_request,
        "-subj", "/O=Stand-in Game Server/CN=" + hosts[0]], directory)
    _restrict(files.server_key)

    with open(files.extensions, "w", encoding="ascii") as extensions:
        extensions.write("basicConstraints=critical,CA:FALSE\n"
                         "keyUsage=critical,digitalSignature,keyEncipherment\n"
                         "extendedKeyUsage=serverAuth\n"
                         "subjectAltName=%s\n" % _subject_alt_name(hosts))

    _run_openssl(["x509", "-req", "-in", files.server_request,
                  "-CA", files.ca_certificate, "-CAkey", files.ca_key,
                  "-set_serial", str(secrets.randbits(63)), "-days", "2",
                  "-extfile", files.extensions, "-out", files.server_certificate],
                 directory)
    os.remove(files.server_request)
    os.remove(files.extensions)
    return files
